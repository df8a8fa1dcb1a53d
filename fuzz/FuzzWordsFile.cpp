// libFuzzer target for the words-file reader: any bytes at all, as a user's
// or a hostile file could hold them. Besides crashes and sanitizer findings
// it checks that:
//   - a refusal is one line that starts with the file's name;
//   - a file that is accepted has tables that a poem can be drawn from (no
//     empty table, no control character, every bound kept);
//   - the tables written back as a words file read back as the same tables.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/WordsFile.h"
#include "generator/Composer.h"

using namespace rhymell;
using namespace rhymell::cli;

namespace {

const std::string Name = "fuzz.json";

bool Usable(std::string_view text) {
  return text.size() <= MaxWordBytes && std::none_of(text.begin(), text.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
         });
}

template <typename Table, typename Check>
bool AllUsable(const Table& table, Check usable) {
  return !table.empty() && table.size() <= MaxTableEntries && std::all_of(table.begin(), table.end(), usable);
}

bool SameTables(const TWordTables& a, const TWordTables& b) {
  const auto sameTitles = std::equal(a.Titles.begin(), a.Titles.end(), b.Titles.begin(), b.Titles.end(),
                                     [](const TTitle& x, const TTitle& y) {
                                       return x.Title == y.Title && x.Noun == y.Noun && x.Closing == y.Closing;
                                     });
  return sameTitles && std::ranges::equal(a.Adjectives, b.Adjectives) &&
         std::ranges::equal(a.Prepositions, b.Prepositions) && std::ranges::equal(a.VerbPhrases, b.VerbPhrases);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const TWordsFile file = TWordsFile::Parse(text, Name);
    const TWordTables tables = file.Tables();
    const auto title = [](const TTitle& t) { return Usable(t.Title) && Usable(t.Noun) && Usable(t.Closing); };
    if (!AllUsable(tables.Adjectives, Usable) || !AllUsable(tables.Prepositions, Usable) ||
        !AllUsable(tables.VerbPhrases, Usable) || !AllUsable(tables.Titles, title))
      std::abort();

    const TWordsFile again = TWordsFile::Parse(WordsFileText(tables), Name);
    if (!SameTables(tables, again.Tables())) std::abort();

    TPoemRandom random([] { return 0u; });
    ComposeVersion(static_cast<int>(tables.Titles.size()) - 1, 1, random, tables);
  } catch (const TWordsFileError& error) {
    const std::string_view message = error.what();
    if (!message.starts_with(Name + ": ") || message.find('\n') != std::string_view::npos) std::abort();
  }
  return 0;
}
