#include "cli/GrammarCommand.h"

#include <cstdio>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "cli/ExpansionTrace.h"
#include "cli/InputFile.h"
#include "cli/JsonWriter.h"
#include "cli/MessageSink.h"
#include "cli/TextEscape.h"
#include "generator/PoemRandom.h"
#include "grammar/Analysis.h"
#include "grammar/Expander.h"
#include "grammar/GrammarLoader.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;

// Larger than any hand-written grammar; reading stops as soon as a file passes it.
constexpr std::size_t MaxGrammarFileBytes = std::size_t(64) << 20;

class TInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

// The text may quote the grammar's own symbol names and modifiers, which can
// hold any character: its control characters are written out so that none
// reaches the terminal.
void ReportGrammarProblem(const std::string& path, std::string_view text) {
  ReportMessage(DisplayName(path) + ": " + std::string(text));
}

void ReportFinding(const std::string& path, const TGrammar& grammar, const TFinding& finding) {
  ReportGrammarProblem(
      path, std::string(finding.Severity == TSeverity::Warning ? "warning: " : "") + FindingText(grammar, finding));
}

namespace {

// Checks that hold for the whole grammar before any output: the warnings of
// the loader, the start symbol (for a run, which needs it), and in strict
// mode every symbol and modifier that has no meaning.
void CheckGrammar(const TGrammar& grammar, const TCliOptions& options, bool needsStart = true) {
  // Text the reference reads its own way runs as it runs there, with a
  // word on how to write it properly.
  for (const TLoadWarning& warning : grammar.Warnings) {
    const TFinding finding = LoaderWarningFinding(grammar, warning);
    if (options.Strict) throw TInputError(FindingText(grammar, finding) + " (--strict)");
    ReportFinding(options.GrammarPath, grammar, finding);
  }
  const int origin = grammar.FindSymbol(options.Origin);
  if (needsStart && (origin < 0 || !grammar.Symbols[static_cast<std::size_t>(origin)].Defined))
    throw TInputError(MissingStartFinding(options.Origin).Message);
  std::set<std::string> unknownModifiers;
  for (const TModifier& modifier : grammar.Modifiers)
    if (modifier.Kind == TModifierKind::Unknown) unknownModifiers.insert(modifier.Name);
  std::uint64_t suggestionWork = TGrammarAnalysis::SuggestionWork;
  for (const std::string& name : unknownModifiers) {
    if (options.Strict) throw TInputError("unknown modifier '" + Shortened(name) + "' (--strict)");
    ReportFinding(options.GrammarPath, grammar, UnknownModifierFinding(name, {}, suggestionWork));
  }
  if (!options.Strict) return;
  for (const TSymbol& symbol : grammar.Symbols)
    if (!symbol.Defined && !symbol.Pushed)
      throw TInputError("the symbol '" + Shortened(grammar.TextOf(symbol.Name)) +
                        "' is used but has no rules (--strict)");
}

// The trace of expansion `number` in the output's format.
std::string TreeText(const TExpansionTrace& trace, TOutputFormat format, std::int32_t number,
                     const std::string& expansion) {
  switch (format) {
    case TOutputFormat::Json:
      return trace.Json();
    case TOutputFormat::Dot:
      return trace.Dot(number, expansion);
    default:
      return trace.Text();
  }
}

class TExpansionWriter {
 public:
  TExpansionWriter(TOutputStream& out, const TCliOptions& options, std::uint32_t seed)
      : out_(out), format_(options.Format) {
    // A graph of one cluster an expansion, so that any count makes one picture.
    if (format_ == TOutputFormat::Dot) out_.Write("digraph derivation {\n  graph [ordering=out];\n");
    if (format_ != TOutputFormat::Json) return;
    // The head on one line, as the reference's harness writes it (tests/grammar/oracle).
    json_.BeginObject().Key("origin").String(options.Origin);
    json_.Key("seed").Integer(seed).Key("count").Integer(options.Count);
    json_.Key("expansions").BeginArray(TJsonWriter::TLayout::Lines);
    json_.HandTo(out_);
  }
  // With a trace, each expansion comes with its tree (`tree`, as the trace
  // wrote it in the output's format): in JSON as {"text": ..., "tree": ...},
  // as text the tree's lines and an empty line, in DOT as its cluster.
  void Add(const std::string& expansion, const std::string* tree) {
    if (format_ == TOutputFormat::Dot) return out_.Write(*tree);
    if (format_ != TOutputFormat::Json) {
      if (!tree) return out_.WriteLine(expansion);
      out_.Write(*tree);
      return out_.WriteLine({});
    }
    if (tree)
      json_.BeginObject().Key("text").String(expansion).Key("tree").Written(*tree).EndObject();
    else
      json_.String(expansion);
    json_.HandTo(out_);
  }
  void Finish() {
    if (format_ == TOutputFormat::Dot) out_.Write("}\n");
    if (format_ != TOutputFormat::Json) return;
    json_.EndArray().EndObject().Finish();
    json_.HandTo(out_);
  }

 private:
  TOutputStream& out_;
  TOutputFormat format_;
  std::string text_;
  TJsonWriter json_{text_};
};

}  // namespace

TGrammar LoadGrammarFile(const std::string& path, std::size_t memoryBudget) {
  return LoadGrammar(ReadInputFile(path, MaxGrammarFileBytes), memoryBudget);
}

TBudgets BudgetsOf(const TCliOptions& options) {
  TBudgets budgets;
  if (options.MaxMemoryMiB) budgets.MemoryBytes = std::size_t{options.MaxMemoryMiB} << 20;
  if (options.MaxWork) budgets.Work = options.MaxWork;
  return budgets;
}

namespace {

// Loads and checks the grammar as `mode` needs it; nothing when it cannot be
// used, with the reason on standard error.
std::optional<TGrammar> LoadChecked(const TCliOptions& options, bool forRun) {
  const std::string& path = options.GrammarPath;
  try {
    std::optional<TGrammar> grammar = LoadGrammarFile(path, BudgetsOf(options).MemoryBytes);
    if (forRun || options.Strict) CheckGrammar(*grammar, options, forRun);
    return grammar;
  } catch (const TFileError& error) {
    ReportMessage(error.what());
  } catch (const std::runtime_error& error) {
    ReportGrammarProblem(path, error.what());
  } catch (const std::bad_alloc&) {
    ReportGrammarProblem(path, "the machine has no memory left to load the grammar");
  }
  return std::nullopt;
}

}  // namespace

std::optional<TGrammar> LoadGrammarForTool(const TCliOptions& options) { return LoadChecked(options, false); }

TExitCode RunGrammarCommand(const TCliOptions& options, TOutputStream& out) {
  const std::string& path = options.GrammarPath;
  const TBudgets budgets = BudgetsOf(options);
  std::optional<TGrammar> loaded = LoadChecked(options, true);
  if (!loaded) return TExitCode::BadInput;
  const TGrammar& grammar = *loaded;

  const std::uint32_t seed = options.Seed ? *options.Seed : SystemTimeOfDay();
  if (!options.Seed) ReportNote("seed: " + std::to_string(seed));
  TPoemRandom random([seed] { return seed; });
  random.SetSeed(seed);
  TExpander expander(grammar, random, budgets);
  expander.SetStrict(options.Strict);
  expander.OnMissingSymbol([&](std::string_view name) {
    ReportFinding(path, grammar, UndefinedSymbolFinding(grammar, grammar.FindSymbol(name), {}));
  });

  // The trace listens to the expander; it changes no choice.
  std::optional<TExpansionTrace> trace;
  if (options.Trace)
    expander.SetListener(&trace.emplace(grammar, budgets.MemoryBytes, [&expander] { return expander.MemoryHeld(); }));
  std::string tree;

  TExpansionWriter writer(out, options, seed);
  const int origin = grammar.FindSymbol(options.Origin);
  std::string expansion;
  for (std::int32_t i = 1; i <= options.Count; ++i) {
    std::string stopped;
    try {
      if (trace) trace->Clear();
      expander.Expand(origin, expansion);
      if (trace) tree = TreeText(*trace, options.Format, i, expansion);
    } catch (const TExpansionError& error) {
      stopped = error.what();
    } catch (const std::bad_alloc&) {
      stopped = "the machine has no memory left (lower --max-memory)";
    }
    if (!stopped.empty()) {
      writer.Finish();
      out.Flush();
      ReportGrammarProblem(path, "expansion " + std::to_string(i) + ": " + stopped);
      return TExitCode::Reported;
    }
    writer.Add(expansion, trace ? &tree : nullptr);
  }
  writer.Finish();
  return TExitCode::Success;
}

}  // namespace rhymell::cli
