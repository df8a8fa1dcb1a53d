#include "generator/Composer.h"

#include <stdexcept>

#include "generator/TextFormat.h"
#include "generator/WordTables.h"
#include "strings/Strings.h"

namespace rhymell {

namespace {

// Drawn nouns come from all titles, whichever one is selected.
std::string_view DrawNoun(std::span<const TTitle> titles, TPoemRandom& random) {
  return titles[static_cast<std::size_t>(random.DrawIndex(static_cast<int>(titles.size())))].Noun;
}

std::string_view Draw(std::span<const std::string_view> table, TPoemRandom& random) {
  return table[static_cast<std::size_t>(random.DrawIndex(static_cast<int>(table.size())))];
}

// Only a-z is raised; any other first character, bytes above 127 included,
// stays as it is.
void CapitaliseFirst(std::string& line) {
  if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - ('a' - 'A'));
}

}  // namespace

void CheckTitleIndex(int titleIndex, const TWordTables& tables) {
  if (titleIndex < 0 || static_cast<std::size_t>(titleIndex) >= tables.Titles.size())
    throw std::out_of_range("title index " + std::to_string(titleIndex) + " is not in 0.." +
                            std::to_string(static_cast<long long>(tables.Titles.size()) - 1));
}

void ComposeVersion(int titleIndex, int number, TPoemRandom& random, TVersionLines& lines, const TWordTables& tables) {
  CheckTitleIndex(titleIndex, tables);
  const TTitle& selected = tables.Titles[static_cast<std::size_t>(titleIndex)];
  for (auto& line : lines) line.clear();

  AppendFormat(lines[0], strings::SNumberLine, {number});

  // The eight draws in their fixed order: arguments are drawn into locals
  // first, because the evaluation order of function arguments is unspecified.
  const std::string_view adjective = Draw(tables.Adjectives, random);
  AppendFormat(lines[1], strings::SFirstBodyLine, {adjective, selected.Noun});

  const std::string_view verbPhrase = Draw(tables.VerbPhrases, random);
  const std::string_view noun = DrawNoun(tables.Titles, random);
  AppendFormat(lines[2], strings::SSecondBodyLine, {verbPhrase, noun});

  const std::string_view noun1 = DrawNoun(tables.Titles, random);
  const std::string_view preposition = Draw(tables.Prepositions, random);
  const std::string_view noun2 = DrawNoun(tables.Titles, random);
  const std::string_view verbPhrase2 = Draw(tables.VerbPhrases, random);
  const std::string_view noun3 = DrawNoun(tables.Titles, random);
  AppendFormat(lines[3], strings::SThirdBodyLine, {noun1, preposition, noun2, verbPhrase2, noun3});

  AppendFormat(lines[4], strings::SClosingLine, {selected.Closing});

  for (std::size_t body = 1; body <= 3; ++body) CapitaliseFirst(lines[body]);
}

TBigCount VersionDrawCount(const TWordTables& tables) {
  // The tables of ComposeVersion's draws, in their order.
  const std::size_t sizes[] = {tables.Adjectives.size(),  tables.VerbPhrases.size(),  tables.Titles.size(),
                               tables.Titles.size(),      tables.Prepositions.size(), tables.Titles.size(),
                               tables.VerbPhrases.size(), tables.Titles.size()};
  TBigCount count = 1;
  for (const std::size_t size : sizes) count *= TBigCount(size);
  return count;
}

TVersionLines ComposeVersion(int titleIndex, int number, TPoemRandom& random, const TWordTables& tables) {
  TVersionLines lines;
  ComposeVersion(titleIndex, number, random, lines, tables);
  return lines;
}

}  // namespace rhymell
