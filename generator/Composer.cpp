/*
 * Draws the eight words of a version, sizes the buffer for the longest text they can make, then
 * writes the five lines into it in one pass. ComposeVersion checks the title index and turns the
 * number into decimal before handing over to ComposeCheckedVersion, which does the work and relies
 * on both. The line starts recorded at the end are what TVersionLines uses to cut the buffer into
 * lines.
 */
#include "generator/Composer.h"

#include <charconv>
#include <stdexcept>

#include "generator/TextFormat.h"
#include "generator/WordTables.h"
#include "strings/Strings.h"

namespace rhymell {

namespace {

using TText = std::string_view;

// The line patterns, split and checked against their arguments when the
// program is compiled.
constexpr TPattern<TDecimal> NumberLine{strings::SNumberLine};
constexpr TPattern<TText, TText> FirstBodyLine{strings::SFirstBodyLine};
constexpr TPattern<TText, TText> SecondBodyLine{strings::SSecondBodyLine};
constexpr TPattern<TText, TText, TText, TText, TText> ThirdBodyLine{strings::SThirdBodyLine};
constexpr TPattern<TText> ClosingLine{strings::SClosingLine};

// Drawn nouns come from all titles, whichever one is selected.
TText DrawNoun(std::span<const TTitle> titles, TPoemRandom& random) {
  return titles[static_cast<std::size_t>(random.DrawIndex(static_cast<int>(titles.size())))].Noun;
}

TText Draw(std::span<const TText> table, TPoemRandom& random) {
  return table[static_cast<std::size_t>(random.DrawIndex(static_cast<int>(table.size())))];
}

// Returns the position after the line break, which is where the next line starts.
char* EndLine(char* end) noexcept {
  *end = '\n';
  return end + 1;
}

// Only a-z is raised; any other first character, bytes above 127 included,
// stays as it is.
void CapitaliseFirst(char* begin, const char* end) {
  if (begin != end && *begin >= 'a' && *begin <= 'z') *begin = static_cast<char>(*begin - ('a' - 'A'));
}

}  // namespace

void CheckTitleIndex(int titleIndex, const TWordTables& tables) {
  if (titleIndex < 0 || static_cast<std::size_t>(titleIndex) >= tables.Titles.size())
    throw std::out_of_range("title index " + std::to_string(titleIndex) + " is not in 0.." +
                            std::to_string(static_cast<long long>(tables.Titles.size()) - 1));
}

void ComposeVersion(int titleIndex, int number, TPoemRandom& random, TVersionLines& lines, const TWordTables& tables) {
  CheckTitleIndex(titleIndex, tables);
  // The string_view below points into this buffer, which therefore has to live until the call that
  // takes it returns.
  char digits[format_detail::MaxNumberLength];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  ComposeCheckedVersion(tables.Titles[static_cast<std::size_t>(titleIndex)],
                        TDecimal{std::string_view(digits, static_cast<std::size_t>(end - digits))}, random, lines,
                        tables);
}

void ComposeCheckedVersion(const TTitle& selected, TDecimal number, TPoemRandom& random, TVersionLines& lines,
                           const TWordTables& tables) {
  // The eight draws in their fixed order, all before anything is written,
  // so that the room the lines need is known first.
  const TText adjective = Draw(tables.Adjectives, random);
  // Separate statements keep the order fixed, as C++ leaves the evaluation order of function
  // arguments open; another order would give other poems for the same seed.
  const TText verbPhrase = Draw(tables.VerbPhrases, random);
  const TText noun = DrawNoun(tables.Titles, random);
  const TText noun1 = DrawNoun(tables.Titles, random);
  const TText preposition = Draw(tables.Prepositions, random);
  const TText noun2 = DrawNoun(tables.Titles, random);
  const TText verbPhrase2 = Draw(tables.VerbPhrases, random);
  const TText noun3 = DrawNoun(tables.Titles, random);

  // Each line's "\n" and the closing empty line.
  constexpr std::size_t Newlines = TVersionLines::Count + 1;
  // An upper bound, not the exact length; Newlines is 6, five line ends and the empty line.
  const std::size_t most = NumberLine.MostLength(number) + FirstBodyLine.MostLength(adjective, selected.Noun) +
                           SecondBodyLine.MostLength(verbPhrase, noun) +
                           ThirdBodyLine.MostLength(noun1, preposition, noun2, verbPhrase2, noun3) +
                           ClosingLine.MostLength(selected.Closing) + Newlines;
  // Only ever grows, so later versions that fit reuse the storage.
  if (lines.text_.size() < most) lines.text_.resize(most);

  // Taken after the resize, which may move the buffer.
  char* const base = lines.text_.data();
  std::array<char*, TVersionLines::Count + 1> at{base};
  at[1] = EndLine(NumberLine.Write(at[0], number));
  at[2] = EndLine(FirstBodyLine.Write(at[1], adjective, selected.Noun));
  at[3] = EndLine(SecondBodyLine.Write(at[2], verbPhrase, noun));
  at[4] = EndLine(ThirdBodyLine.Write(at[3], noun1, preposition, noun2, verbPhrase2, noun3));
  at[5] = EndLine(ClosingLine.Write(at[4], selected.Closing));
  *at[5] = '\n';  // the empty line
  // The range includes the line's own break, so an empty line meets that break here and stays as
  // it is.
  for (std::size_t body = 1; body <= 3; ++body) CapitaliseFirst(at[body], at[body + 1]);
  // Offsets, unlike pointers, stay right when the buffer is moved or copied with its object.
  for (std::size_t i = 0; i < at.size(); ++i) lines.starts_[i] = static_cast<std::size_t>(at[i] - base);
}

TBigCount VersionDrawCount(const TWordTables& tables) {
  // The tables of ComposeVersion's draws, in their order.
  const std::size_t sizes[] = {tables.Adjectives.size(),  tables.VerbPhrases.size(),  tables.Titles.size(),
                               tables.Titles.size(),      tables.Prepositions.size(), tables.Titles.size(),
                               tables.VerbPhrases.size(), tables.Titles.size()};
  TBigCount count = 1;
  // Tables of 2 adjectives, 3 verb phrases, 4 titles and 5 prepositions give 2 * 3 * 4 * 4 * 5 * 4
  // * 3 * 4 = 23040; an empty table gives 0.
  for (const std::size_t size : sizes) count *= TBigCount(size);
  return count;
}

TVersionLines ComposeVersion(int titleIndex, int number, TPoemRandom& random, const TWordTables& tables) {
  TVersionLines lines;
  ComposeVersion(titleIndex, number, random, lines, tables);
  return lines;
}

}  // namespace rhymell
