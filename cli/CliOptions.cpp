#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <utility>

#include "generator/CountConversion.h"
#include "generator/WordTables.h"

namespace rhymell::cli {

namespace {

[[noreturn]] void Fail(const std::string& message) { throw TUsageError(message); }

std::string Quoted(std::string_view value) { return std::string("'").append(value).append("'"); }

// Plain decimal digits only: no sign, no spaces, nothing after them.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Everything as the command line gave it; values are checked afterwards, in
// one place, so that every message keeps its shape.
struct TRawOptions {
  std::string Title, Count, Seed, Format, VerInfo, Words, Grammar, Origin, MaxMemory, MaxWork, Check, Symbols;
  bool ListTitles = false, DumpWords = false, Help = false, Version = false, Strict = false;
  bool CountOutputs = false, Trace = false;
};

// The options that choose what the program does; at most one is given.
constexpr std::array<std::pair<std::string_view, TMode>, 8> ModeOptions{{
    {"--list-titles", TMode::ListTitles},
    {"--dump-words", TMode::DumpWords},
    {"--verinfo", TMode::VerInfo},
    {"--grammar", TMode::Grammar},
    {"--check", TMode::Check},
    {"--symbols", TMode::Symbols},
    {"--help", TMode::Help},
    {"--version", TMode::Version},
}};

// The other options and the modes they mean something in.
struct TOptionUse {
  std::string_view Name;
  std::initializer_list<TMode> Modes;
};
const std::array<TOptionUse, 11> OptionUses{{
    {"--title", {TMode::Run}},
    {"--count", {TMode::Run, TMode::Grammar}},
    {"--seed", {TMode::Run, TMode::Grammar}},
    {"--format", {TMode::Run, TMode::Grammar, TMode::VerInfo, TMode::Check, TMode::Symbols}},
    {"--words", {TMode::Run, TMode::ListTitles}},
    {"--origin", {TMode::Grammar, TMode::Check, TMode::Symbols}},
    {"--strict", {TMode::Grammar}},
    {"--max-memory", {TMode::Grammar}},
    {"--max-work", {TMode::Grammar}},
    {"--count-outputs", {TMode::Run, TMode::Grammar}},
    {"--trace", {TMode::Grammar}},
}};

// A count of the outputs writes none, so nothing that shapes them belongs with it.
constexpr std::array<std::string_view, 4> NotWithCountOutputs{"--count", "--seed", "--strict", "--trace"};

void AddOptions(CLI::App& app, TRawOptions& raw) {
  app.set_help_flag();
  app.allow_extras();
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--title", raw.Title);
  app.add_option("--count", raw.Count);
  app.add_option("--seed", raw.Seed);
  app.add_option("--format", raw.Format);
  app.add_option("--verinfo", raw.VerInfo);
  app.add_option("--words", raw.Words);
  app.add_option("--grammar", raw.Grammar);
  app.add_option("--origin", raw.Origin);
  app.add_option("--max-memory", raw.MaxMemory);
  app.add_option("--max-work", raw.MaxWork);
  app.add_option("--check", raw.Check);
  app.add_option("--symbols", raw.Symbols);
  app.add_flag("--list-titles", raw.ListTitles)->disable_flag_override();
  app.add_flag("--dump-words", raw.DumpWords)->disable_flag_override();
  app.add_flag("--help,-h", raw.Help)->disable_flag_override();
  app.add_flag("--version", raw.Version)->disable_flag_override();
  app.add_flag("--strict", raw.Strict)->disable_flag_override();
  app.add_flag("--count-outputs", raw.CountOutputs)->disable_flag_override();
  app.add_flag("--trace", raw.Trace)->disable_flag_override();
}

// CLI11 reports a missing value or a value given to a flag with the option's
// name first; the message is rebuilt in the program's own words.
[[noreturn]] void FailOnMismatch(const CLI::App& app, const CLI::ArgumentMismatch& error,
                                 const std::vector<std::string>& args) {
  const std::string_view what = error.what();
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& longName : option->get_lnames()) {
      const std::string name = "--" + longName;
      if (what.rfind(name + ":", 0) != 0 && what.rfind(longName + " ", 0) != 0) continue;
      if (option->get_expected_max() > 0) Fail("option " + name + " needs a value");
      for (const std::string& arg : args)
        if (arg.rfind(name + "=", 0) == 0)
          Fail("option " + name + " takes no value, got " + Quoted(arg.substr(name.size() + 1)));
      Fail("option " + name + " takes no value");
    }
  }
  Fail(std::string(what));
}

TMode ChooseMode(const CLI::App& app) {
  std::optional<std::pair<std::string_view, TMode>> chosen;
  for (const auto& mode : ModeOptions) {
    if (app.count(std::string(mode.first)) == 0) continue;
    if (chosen) Fail(std::string(mode.first) + " cannot be used with " + std::string(chosen->first));
    chosen = mode;
  }
  for (const TOptionUse& use : OptionUses) {
    if (app.count(std::string(use.Name)) == 0) continue;
    const TMode mode = chosen ? chosen->second : TMode::Run;
    if (std::find(use.Modes.begin(), use.Modes.end(), mode) != use.Modes.end()) continue;
    if (!chosen) Fail(std::string(use.Name) + " needs --grammar");
    Fail(std::string(use.Name) + " cannot be used with " + std::string(chosen->first));
  }
  return chosen ? chosen->second : TMode::Run;
}

void CheckValues(const CLI::App& app, const TRawOptions& raw, TCliOptions& options) {
  if (app.count("--title") > 0) {
    options.TitleText = raw.Title;
    if (raw.Words.empty()) options.TitleIndex = ParseTitleIndex(raw.Title, Titles.size());
  }
  if (app.count("--count") > 0) {
    const auto count = TryStrToCount(raw.Count);
    if (!count) Fail("--count: " + Quoted(raw.Count) + " is not a valid integer value");
    if (*count < 0) Fail("--count: " + Quoted(raw.Count) + " is negative; give 0 or more");
    options.Count = *count;
  }
  if (app.count("--seed") > 0) {
    options.Seed = ParseDecimal<std::uint32_t>(raw.Seed);
    if (!options.Seed) Fail("--seed: " + Quoted(raw.Seed) + " is not a seed from 0 to 4294967295");
  }
  if (app.count("--format") > 0) {
    if (raw.Format == "text")
      options.Format = TOutputFormat::Text;
    else if (raw.Format == "json")
      options.Format = TOutputFormat::Json;
    else
      Fail("--format: " + Quoted(raw.Format) + " is not a format; use text or json");
  }
  if (app.count("--origin") > 0) {
    if (raw.Origin.empty()) Fail("--origin: the symbol name is empty");
    options.Origin = raw.Origin;
  }
  if (app.count("--max-memory") > 0) {
    const auto mib = ParseDecimal<std::uint32_t>(raw.MaxMemory);
    if (!mib || *mib == 0 || *mib > MaxMemoryMiB)
      Fail("--max-memory: " + Quoted(raw.MaxMemory) + " is not a number of MiB from 1 to " +
           std::to_string(MaxMemoryMiB));
    options.MaxMemoryMiB = *mib;
  }
  if (app.count("--max-work") > 0) {
    const auto work = ParseDecimal<std::uint64_t>(raw.MaxWork);
    if (!work || *work == 0) Fail("--max-work: " + Quoted(raw.MaxWork) + " is not a number of steps above 0");
    options.MaxWork = *work;
  }
  options.VerInfoPath = raw.VerInfo;
  options.WordsPath = raw.Words;
  options.GrammarPath = options.Mode == TMode::Check     ? raw.Check
                        : options.Mode == TMode::Symbols ? raw.Symbols
                                                         : raw.Grammar;
  options.Strict = raw.Strict;
  options.CountOutputs = raw.CountOutputs;
  options.Trace = raw.Trace;
  if (raw.CountOutputs)
    for (const std::string_view name : NotWithCountOutputs)
      if (app.count(std::string(name)) > 0) Fail(std::string(name) + " cannot be used with --count-outputs");
}

}  // namespace

int ParseTitleIndex(std::string_view text, std::size_t titleCount, std::string_view source) {
  const auto index = ParseDecimal<std::uint32_t>(text);
  if (!index || *index >= titleCount) {
    std::string message =
        "--title: " + Quoted(text) + " is not a title index from 0 to " + std::to_string(titleCount - 1);
    if (!source.empty()) message.append(" (the titles of ").append(source).append(")");
    Fail(message);
  }
  return static_cast<int>(*index);
}

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CLI::App app;
  TRawOptions raw;
  AddOptions(app, raw);
  try {
    // CLI11 takes the arguments last first.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ArgumentMismatch& error) {
    FailOnMismatch(app, error, args);
  } catch (const CLI::ParseError& error) {
    Fail(error.what());
  }
  if (const auto extras = app.remaining(); !extras.empty())
    Fail("unknown option " + Quoted(extras.front()) + " (see --help)");

  TCliOptions options;
  options.Mode = ChooseMode(app);
  CheckValues(app, raw, options);
  return options;
}

}  // namespace rhymell::cli
