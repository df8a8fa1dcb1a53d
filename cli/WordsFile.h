// A words file: the poem's titles and word tables in JSON, the format that
// --dump-words writes and --words reads (docs/word-tables.md). Reading checks
// everything before a table is handed out, so that a bad file stops the
// program before it writes anything.
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/OutputStream.h"
#include "generator/WordTables.h"

namespace rhymell::cli {

// Bounds that a hand-written file never reaches, so that a hostile one cannot
// make the program read or hold without end.
inline constexpr std::size_t MaxWordsFileBytes = 1024 * 1024;
inline constexpr std::size_t MaxTableEntries = 10000;
inline constexpr std::size_t MaxWordBytes = 1000;

// One line naming the file, the member (such as "titles[2].noun") and what is
// wrong with it; for a JSON syntax error, the line and column.
class TWordsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tables of one file, owned; Tables() views them for the generator.
class TWordsFile {
 public:
  // `name` is the file's name for messages, as DisplayName gives it; Read
  // reads `path` through ReadInputFile ("-" is standard input).
  static TWordsFile Parse(std::string_view text, const std::string& name);
  static TWordsFile Read(const std::string& path);

  TWordTables Tables() const { return {titles_, adjectives_, prepositions_, verbPhrases_}; }

 private:
  std::string_view Keep(std::string text) { return texts_.emplace_back(std::move(text)); }

  // A deque never moves its elements, so the views below stay valid as it
  // grows and when the whole object is moved.
  std::deque<std::string> texts_;
  std::vector<TTitle> titles_;
  std::vector<std::string_view> adjectives_, prepositions_, verbPhrases_;

  friend class TWordsFileParser;
};

// Writes `tables` as a words file: titles in index order, every table in its
// stored order, ended by a line break.
std::string WordsFileText(const TWordTables& tables);
void WriteWordsFile(const TWordTables& tables, TOutputStream& out);

}  // namespace rhymell::cli
