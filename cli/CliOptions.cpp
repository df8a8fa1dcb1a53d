#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "cli/TextEscape.h"
#include "generator/CountConversion.h"
#include "generator/WordTables.h"
#include "grammar/Budgets.h"
#include "text/Number.h"

namespace rhymell::cli {

namespace {

[[noreturn]] void Fail(const std::string& message) { throw TUsageError(message); }

// A value as the user gave it, on one line, and shortened as every echoed
// name and value is: a value of megabytes would make a message of megabytes.
std::string Quoted(std::string_view value) { return "'" + EscapeControls(grammar::Shortened(value)) + "'"; }

// What a numeric text says before its range is checked. The magnitude stops
// growing past any limit an option has, so that "too large" needs no wider type.
struct TNumberReading {
  bool IsNumber = false;
  bool Negative = false;
  std::uint64_t Magnitude = 0;
};

constexpr std::uint64_t BeyondAnyLimit = std::uint64_t(1) << 63;

// Whole digits only: no sign, space or prefix (those are taken off before).
TNumberReading ReadDigits(std::string_view digits, bool negative, int base) {
  const text::TWholeNumber number = text::ReadWholeNumber(digits, base);
  if (!number.IsNumber) return {};
  return {true, negative, number.TooLarge ? BeyondAnyLimit : std::min(number.Value, BeyondAnyLimit)};
}

// The count's own forms (leading spaces, a sign, "$1F", "0x1F") are read by
// the window's rules; a text they refuse is read again only to tell a number
// out of range from no number at all.
TNumberReading ReadCount(std::string_view text) {
  if (const auto value = TryStrToCount(text)) {
    const std::int64_t wide = *value;
    return {true, wide < 0, static_cast<std::uint64_t>(wide < 0 ? -wide : wide)};
  }
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
  for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"})
    if (text.substr(0, prefix.size()) == prefix && ReadDigits(text.substr(prefix.size()), false, 16).IsNumber)
      return {true, false, BeyondAnyLimit};  // more than eight significant digits
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  return ReadDigits(text, negative, 10);
}

TNumberReading ReadDecimal(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  return ReadDigits(negative ? text.substr(1) : text, negative, 10);
}

enum class TNumberForms { Decimal, Count };

// The one rule for every numeric option: a whole number from `least` to
// `most`, or a message that says why not: not a number, negative, too small
// or too large. `rangeNote` follows the most where the range comes from
// somewhere the user chose.
std::uint64_t CheckedNumber(std::string_view option, std::string_view text, std::uint64_t least, std::uint64_t most,
                            TNumberForms forms, std::string_view rangeNote = {}) {
  const TNumberReading reading = forms == TNumberForms::Count ? ReadCount(text) : ReadDecimal(text);
  const std::string what = std::string(option) + ": " + Quoted(text) + " is ";
  const std::string leastText = "(the least is " + std::to_string(least) + ")";
  if (!reading.IsNumber) Fail(what + "not a number");
  if (reading.Negative && reading.Magnitude > 0) Fail(what + "negative " + leastText);
  if (reading.Magnitude < least) Fail(what + "too small " + leastText);
  if (reading.Magnitude > most)
    Fail(what + "too large (the most is " + std::to_string(most) + std::string(rangeNote) + ")");
  return reading.Magnitude;
}

// The options that read a grammar; a refusal names the first.
constexpr std::array<std::string_view, 3> GrammarOptions{"--grammar", "--check", "--symbols"};

// The largest --max-work: a budget no expansion reaches in a lifetime.
constexpr std::uint64_t MaxWorkSteps = std::numeric_limits<std::int64_t>::max();

// What CLI11 records for an option given without a value: a NUL, which no
// argument can hold, so that it differs from an empty value ("").
const std::string NoValue(1, '\0');

const TOptionSpec& Spec(std::string_view name) {
  for (const TOptionSpec& spec : OptionTable)
    if (spec.Name == name) return spec;
  throw std::logic_error("no option " + std::string(name));
}

bool IsFileOption(std::string_view name) { return Spec(name).Kind == TOptionKind::File; }
bool IsFlag(std::string_view name) { return Spec(name).Kind == TOptionKind::Flag; }

class TOptionParser {
 public:
  TOptionParser() {
    app_.set_help_flag();
    app_.allow_extras();
    // CLI11 reads "/name" as an option on Windows; there it is a file name
    // (and under Wine a Unix path), as on every other system.
    app_.allow_windows_style_options(false);
    // Every value is kept, so that a repeated option is seen and refused
    // rather than silently overridden.
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    for (const TOptionSpec& spec : OptionTable) Add(spec);
    // The modes exclude one another.
    for (const TOptionSpec& mode : OptionTable)
      for (const TOptionSpec& other : OptionTable)
        if (mode.ChoosesMode && other.ChoosesMode && mode.Name < other.Name)
          Find(mode.Name)->excludes(Find(other.Name));
    for (const TOptionSpec& spec : OptionTable) {
      for (const std::string_view other : spec.Excludes) Find(spec.Name)->excludes(Find(other));
      if (!spec.Needs.empty()) Find(spec.Name)->needs(Find(spec.Needs));
    }
  }

  TCliOptions Parse(const std::vector<std::string>& args) {
    bool broken = false;
    try {
      // CLI11 takes the arguments last first.
      app_.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ExcludesError&) {
      broken = true;
    } catch (const CLI::RequiresError&) {
      broken = true;
    } catch (const CLI::ParseError& error) {
      Fail(error.what());
    }
    for (const TOptionSpec& spec : OptionTable)
      if (spec.NeedsAGrammar && Given(spec.Name) && !GivenAGrammar()) broken = true;
    if (const auto extras = app_.remaining(); !extras.empty())
      Fail("unknown option " + Quoted(extras.front()) + " (see --help)");
    CheckEachGivenOnce();
    CheckValuesPresent();
    if (broken) FailOnBrokenRule();
    TCliOptions options;
    options.Mode = ChosenMode();
    CheckOriginHasAGrammar(options.Mode);
    CheckValues(options);
    return options;
  }

 private:
  void Add(const TOptionSpec& spec) {
    const std::string names = std::string(spec.Name) + (spec.Short.empty() ? "" : "," + std::string(spec.Short));
    // A value is optional to CLI11, so that an option followed by another
    // option (or by nothing) is seen with no value and refused by name,
    // rather than taking the next option as its value.
    if (spec.Kind == TOptionKind::Flag)
      options_.push_back(app_.add_flag(names));
    else
      options_.push_back(app_.add_option(names)->expected(0, 1)->default_str(NoValue));
    names_.push_back(spec.Name);
  }

  // By the name it was added with: CLI11's own lookup compares every name of
  // every option and costs more than the rest of a short run's start.
  CLI::Option* Find(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return options_[i];
    throw std::logic_error("no option " + std::string(name));
  }

  bool Given(std::string_view name) const { return Find(name)->count() > 0; }

  bool GivenAGrammar() const {
    return std::any_of(GrammarOptions.begin(), GrammarOptions.end(), [&](std::string_view g) { return Given(g); });
  }

  // The value of an option given once, as the user wrote it.
  std::string Value(std::string_view name) const { return Find(name)->results().front(); }

  void CheckEachGivenOnce() const {
    for (const CLI::Option* option : options_)
      if (option->count() > 1) Fail(Name(option) + " may be given only once");
  }

  void CheckValuesPresent() const {
    for (const CLI::Option* option : options_) {
      if (option->count() == 0) continue;
      const std::string name = Name(option);
      const auto& results = option->results();
      if (IsFlag(name)) {
        if (results.front() != "true") Fail(name + " takes no value, got " + Quoted(results.front()));
      } else if (results.empty() || results.front() == NoValue) {
        Fail(name + (IsFileOption(name) ? " needs a file" : " needs a value"));
      } else if (results.front().empty()) {
        Fail(name + (IsFileOption(name) ? ": empty file name" : ": empty value"));
      }
    }
  }

  // CLI11 found an option with one it excludes, or without one it needs;
  // the first such pair in the order of the rules is named.
  [[noreturn]] void FailOnBrokenRule() const {
    for (const CLI::Option* option : options_) {
      if (option->count() == 0) continue;
      for (const CLI::Option* needed : option->get_needs())
        if (needed->count() == 0) Fail(Name(option) + " needs " + Name(needed));
      if (Spec(Name(option)).NeedsAGrammar && !GivenAGrammar())
        Fail(Name(option) + " needs " + std::string(GrammarOptions[0]));
      for (const CLI::Option* other : options_)
        if (other->count() > 0 && option->get_excludes().count(const_cast<CLI::Option*>(other)) > 0)
          Fail(Name(option) + " cannot be used with " + Name(other));
    }
    Fail("options that cannot be used together");
  }

  // --origin names a start symbol, so it needs one of the options that read a grammar.
  void CheckOriginHasAGrammar(TMode mode) const {
    if (Given("--origin") && mode != TMode::Grammar && mode != TMode::Check && mode != TMode::Symbols)
      Fail("--origin needs --grammar");
  }

  static std::string Name(const CLI::Option* option) { return "--" + option->get_lnames().front(); }

  TMode ChosenMode() const {
    for (const TOptionSpec& spec : OptionTable)
      if (spec.ChoosesMode && Given(spec.Name)) return spec.Mode;
    return TMode::Run;
  }

  void CheckValues(TCliOptions& options) const {
    if (Given("--title")) {
      options.TitleText = Value("--title");
      if (!Given("--words")) options.TitleIndex = ParseTitleIndex(*options.TitleText, Titles.size());
    }
    if (Given("--count"))
      options.Count = static_cast<std::int32_t>(
          CheckedNumber("--count", Value("--count"), 0, std::numeric_limits<std::int32_t>::max(), TNumberForms::Count));
    if (Given("--seed"))
      options.Seed = static_cast<std::uint32_t>(CheckedNumber(
          "--seed", Value("--seed"), 0, std::numeric_limits<std::uint32_t>::max(), TNumberForms::Decimal));
    if (Given("--max-memory"))
      options.MaxMemoryMiB = static_cast<std::uint32_t>(
          CheckedNumber("--max-memory", Value("--max-memory"), 1, MaxMemoryMiB, TNumberForms::Decimal));
    if (Given("--max-work"))
      options.MaxWork = CheckedNumber("--max-work", Value("--max-work"), 1, MaxWorkSteps, TNumberForms::Decimal);
    if (Given("--format")) {
      const std::string format = Value("--format");
      if (format != "text" && format != "json" && format != "dot")
        Fail("--format: " + Quoted(format) + " is not a format; use text or json (or dot with --trace)");
      // The one picture is of a derivation tree.
      if (format == "dot" && !Given("--trace")) Fail("--format dot needs --trace");
      options.Format = format == "json"  ? TOutputFormat::Json
                       : format == "dot" ? TOutputFormat::Dot
                                         : TOutputFormat::Text;
    }
    if (Given("--origin")) options.Origin = Value("--origin");
    if (Given("--verinfo")) options.VerInfoPath = Value("--verinfo");
    if (Given("--words")) options.WordsPath = Value("--words");
    for (const std::string_view file : {"--grammar", "--check", "--symbols"})
      if (Given(file)) options.GrammarPath = Value(file);
    options.Strict = Given("--strict");
    options.CountOutputs = Given("--count-outputs");
    options.Trace = Given("--trace");
  }

  CLI::App app_;
  std::vector<CLI::Option*> options_;
  std::vector<std::string_view> names_;  // the name each of options_ was added with
};

}  // namespace

// Options that shape a run are excluded by the modes they mean nothing in;
// where two options exclude each other, the message names the one that
// comes first here. A count of the outputs writes none, so nothing that
// shapes them goes with it. The modes come last, in the order in which one
// is chosen.
// clang-format off
const std::vector<TOptionSpec> OptionTable = {
    // name, short, kind, chooses a mode, the mode, excludes, needs, needs a grammar
    {"--title", {}, TOptionKind::Value, false, TMode::Run, {"--list-titles", "--dump-words", "--verinfo", "--grammar", "--check", "--symbols", "--help", "--version"}, {}, false},
    {"--count", {}, TOptionKind::Value, false, TMode::Run, {"--list-titles", "--dump-words", "--verinfo", "--check", "--symbols", "--help", "--version", "--count-outputs"}, {}, false},
    {"--seed", {}, TOptionKind::Value, false, TMode::Run, {"--list-titles", "--dump-words", "--verinfo", "--check", "--symbols", "--help", "--version", "--count-outputs"}, {}, false},
    {"--format", {}, TOptionKind::Value, false, TMode::Run, {"--list-titles", "--dump-words", "--help", "--version"}, {}, false},
    {"--words", {}, TOptionKind::File, false, TMode::Run, {"--dump-words", "--verinfo", "--grammar", "--check", "--symbols", "--help", "--version"}, {}, false},
    // --origin also needs a grammar, checked after every other rule (see
    // CheckOriginHasAGrammar).
    {"--origin", {}, TOptionKind::Value, false, TMode::Run, {"--list-titles", "--dump-words", "--verinfo", "--help", "--version"}, {}, false},
    // Every mode that reads a grammar reads it within the budgets, strictly if asked.
    {"--strict", {}, TOptionKind::Flag, false, TMode::Run, {}, {}, true},
    {"--max-memory", {}, TOptionKind::Value, false, TMode::Run, {}, {}, true},
    {"--max-work", {}, TOptionKind::Value, false, TMode::Run, {}, {}, true},
    {"--trace", {}, TOptionKind::Flag, false, TMode::Run, {"--count-outputs"}, "--grammar", false},
    {"--count-outputs", {}, TOptionKind::Flag, false, TMode::Run, {"--list-titles", "--dump-words", "--verinfo", "--check", "--symbols", "--help", "--version"}, {}, false},
    {"--list-titles", {}, TOptionKind::Flag, true, TMode::ListTitles, {}, {}, false},
    {"--dump-words", {}, TOptionKind::Flag, true, TMode::DumpWords, {}, {}, false},
    {"--verinfo", {}, TOptionKind::File, true, TMode::VerInfo, {}, {}, false},
    {"--grammar", {}, TOptionKind::File, true, TMode::Grammar, {}, {}, false},
    {"--check", {}, TOptionKind::File, true, TMode::Check, {}, {}, false},
    {"--symbols", {}, TOptionKind::File, true, TMode::Symbols, {}, {}, false},
    {"--help", "-h", TOptionKind::Flag, true, TMode::Help, {}, {}, false},
    {"--version", {}, TOptionKind::Flag, true, TMode::Version, {}, {}, false},
};
// clang-format on

int ParseTitleIndex(std::string_view text, std::size_t titleCount, std::string_view source) {
  const std::string note = source.empty() ? std::string() : " for the titles of " + std::string(source);
  return static_cast<int>(CheckedNumber("--title", text, 0, titleCount - 1, TNumberForms::Decimal, note));
}

TCliOptions ParseCliOptions(const std::vector<std::string>& args) { return TOptionParser().Parse(args); }

}  // namespace rhymell::cli
