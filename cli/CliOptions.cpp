#include "cli/CliOptions.h"

#include <string_view>

#include "generator/CountConversion.h"
#include "generator/WordTables.h"

namespace rhymell::cli {

const char* const UsageText =
    "Usage: rhymell-cli [--title N] [--count TEXT] [--seed S] [--format text|json]\n"
    "       rhymell-cli --grammar FILE [--origin SYMBOL] [--count C] [--seed S] [--format text|json] [--strict]\n"
    "       rhymell-cli --verinfo FILE\n"
    "       rhymell-cli --list-titles | --help | --version\n"
    "\n"
    "Writes a run of numbered poem versions to standard output.\n"
    "\n"
    "  --title N        title index from 0 to 20 (see --list-titles); default 0\n"
    "  --count TEXT     number of versions, read like the window's count field\n"
    "                   (decimal, or hexadecimal as $1F, 0x1F); 0 or more; default 1\n"
    "  --seed S         seed from 0 to 4294967295; without it the seed is the\n"
    "                   milliseconds since midnight UTC, reported as \"seed: S\" on\n"
    "                   standard error so that the run can be repeated\n"
    "  --format FORMAT  text (default) or json\n"
    "  --grammar FILE   expand the Tracery grammar FILE (JSON) COUNT times, one\n"
    "                   expansion a line (see docs/grammar.md)\n"
    "  --origin SYMBOL  the grammar's start symbol; default origin\n"
    "  --strict         with --grammar: a symbol without rules is an error\n"
    "  --list-titles    print the 21 titles, one a line, in index order\n"
    "  --help           print this help\n"
    "  --version        print the version\n"
    "  --verinfo FILE   print the version record that the program file FILE\n"
    "                   carries, as the window's About page reads it: ten\n"
    "                   \"Name: value\" lines (Comments, CompanyName,\n"
    "                   FileDescription, FileVersion, InternalName,\n"
    "                   LegalCopyright, LegalTrademarks, OriginalFileName,\n"
    "                   ProductName, ProductVersion). Give the path of the\n"
    "                   rhymell program to see its own values.\n"
    "\n"
    "Exit status: 0 on success, 2 on a bad argument.\n"
    "With --verinfo: 0 when a record was read, 1 when FILE has no version\n"
    "record (or does not exist), 2 when it cannot be read or its record is\n"
    "damaged.\n";

namespace {

[[noreturn]] void Fail(const std::string& message) { throw TUsageError(message); }

std::string Quoted(std::string_view value) { return std::string("'").append(value).append("'"); }

// Plain decimal digits only, no sign or spaces, up to `max`.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text, std::uint64_t max) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > max) return std::nullopt;
  }
  return value;
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }

    const auto takesValue = [&]() -> std::string_view {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) Fail("option " + std::string(name) + " needs a value");
      return args[++i];
    };
    const auto takesNoValue = [&] {
      if (inlineValue) Fail("option " + std::string(name) + " takes no value, got " + Quoted(*inlineValue));
    };

    if (name == "--title") {
      const std::string_view value = takesValue();
      const auto index = ParseUnsigned(value, Titles.size() - 1);
      if (!index) Fail("--title: " + Quoted(value) + " is not a title index from 0 to 20");
      options.TitleIndex = static_cast<int>(*index);
    } else if (name == "--count") {
      const std::string_view value = takesValue();
      const auto count = TryStrToCount(value);
      if (!count) Fail("--count: " + Quoted(value) + " is not a valid integer value");
      if (*count < 0) Fail("--count: " + Quoted(value) + " is negative; give 0 or more");
      options.Count = *count;
    } else if (name == "--seed") {
      const std::string_view value = takesValue();
      const auto seed = ParseUnsigned(value, UINT32_MAX);
      if (!seed) Fail("--seed: " + Quoted(value) + " is not a seed from 0 to 4294967295");
      options.Seed = static_cast<std::uint32_t>(*seed);
    } else if (name == "--format") {
      const std::string_view value = takesValue();
      if (value == "text")
        options.Format = TOutputFormat::Text;
      else if (value == "json")
        options.Format = TOutputFormat::Json;
      else
        Fail("--format: " + Quoted(value) + " is not a format; use text or json");
    } else if (name == "--list-titles") {
      takesNoValue();
      options.Mode = TMode::ListTitles;
    } else if (name == "--help" || name == "-h") {
      takesNoValue();
      options.Mode = TMode::Help;
    } else if (name == "--verinfo") {
      options.VerInfoPath = std::string(takesValue());
      options.Mode = TMode::VerInfo;
    } else if (name == "--grammar") {
      options.GrammarPath = std::string(takesValue());
      options.Mode = TMode::Grammar;
    } else if (name == "--origin") {
      options.Origin = std::string(takesValue());
    } else if (name == "--strict") {
      takesNoValue();
      options.Strict = true;
    } else if (name == "--version") {
      takesNoValue();
      options.Mode = TMode::Version;
    } else {
      Fail("unknown option " + Quoted(arg) + " (see --help)");
    }
  }
  return options;
}

}  // namespace rhymell::cli
