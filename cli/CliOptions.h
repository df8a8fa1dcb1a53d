// The command line of rhymell-cli, parsed and checked before anything is
// written, so that a bad argument never leaves partial output behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rhymell::cli {

enum class TMode { Run, ListTitles, Help, Version, VerInfo, Grammar, DumpWords, Check, Symbols };
enum class TOutputFormat { Text, Json, Dot };  // Dot: --trace only

// The largest --max-memory, in MiB: far above any machine this runs on.
inline constexpr std::uint32_t MaxMemoryMiB = 1u << 20;

struct TCliOptions {
  TMode Mode = TMode::Run;
  int TitleIndex = 0;
  std::int32_t Count = 1;
  std::optional<std::uint32_t> Seed;  // none: take it from the clock
  TOutputFormat Format = TOutputFormat::Text;
  std::string VerInfoPath;  // the file whose version record --verinfo shows
  std::string WordsPath;    // --words: a file's tables in place of the built-in ones
  std::string GrammarPath;  // --grammar, --check, --symbols: the grammar file
  std::string Origin = "origin";
  bool Strict = false;
  // --grammar's budgets (docs/grammar.md); 0 for the engine's defaults.
  std::uint32_t MaxMemoryMiB = 0;
  std::uint64_t MaxWork = 0;
  bool CountOutputs = false;  // count the outputs instead of writing them
  bool Trace = false;         // each expansion as its derivation tree
  // --title as given, checked against a words file's titles once it is read;
  // without --words it is checked (and TitleIndex set) while parsing.
  std::optional<std::string> TitleText;
};

enum class TOptionKind : std::uint8_t { Flag, Value, File };

// One option of the command line, the one place that names it: the parser
// is set up from these rows, and the tests check --help, the manual page and
// the shell completions against them.
struct TOptionSpec {
  std::string_view Name;   // "--title"
  std::string_view Short;  // "-h", or empty
  TOptionKind Kind = TOptionKind::Value;
  bool ChoosesMode = false;  // the option names what the program does (Mode)
  TMode Mode = TMode::Run;
  std::vector<std::string_view> Excludes;  // the options it cannot be used with
  std::string_view Needs;                  // an option it cannot go without
  bool NeedsAGrammar = false;              // one of --grammar, --check, --symbols
};

// Every option, in the order in which refusals name them.
extern const std::vector<TOptionSpec> OptionTable;

// A usage error; its message names the option and the value.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// The --title value as an index below `titleCount`, or a TUsageError whose
// message names the value and the range; `source` (a words file) is named
// after the range when it is not empty.
int ParseTitleIndex(std::string_view text, std::size_t titleCount, std::string_view source = {});

extern const char* const UsageText;

}  // namespace rhymell::cli
