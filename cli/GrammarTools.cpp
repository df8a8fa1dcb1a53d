/*
 * Reports on a grammar without expanding it, and counts the versions of a poem title. Each grammar
 * command passes a lambda to RunTool, which loads the grammar, hands it over with the budgets and
 * turns a spent budget into a message and an exit code. The lambdas finish their main analysis
 * before the first write, so a budget that runs out there leaves the output empty. Text and JSON
 * are then made from the same results. WritePoemCount needs no grammar and works outside RunTool.
 */
#include "cli/GrammarTools.h"

#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/ExpectedSize.h"
#include "cli/GrammarCommand.h"
#include "cli/InputFile.h"
#include "cli/JsonWriter.h"
#include "cli/TextEscape.h"
#include "generator/Composer.h"
#include "grammar/Analysis.h"
#include "grammar/Budgets.h"
#include "grammar/Expectation.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;

// Loads the grammar, then does a tool's work on it within the options'
// budgets; a budget that runs out (or the machine's memory) stops the tool
// before it writes anything, named with what the tool was `doing`.
template <typename TWork>
TExitCode RunTool(const TCliOptions& options, std::string_view doing, TWork work) {
  const std::optional<TGrammar> grammar = LoadGrammarForTool(options);
  // The loader has already given the reason on standard error, so a second message here would
  // repeat it.
  if (!grammar) return TExitCode::BadInput;
  std::string stopped;
  // Only a spent budget and a failed allocation are handled here; whatever else the work throws
  // goes on to the caller.
  try {
    return work(*grammar, BudgetsOf(options));
  } catch (const TBudgetError& error) {
    stopped = error.what();
  } catch (const std::bad_alloc&) {
    stopped = "the machine has no memory left (lower --max-memory)";
  }
  ReportGrammarProblem(options.GrammarPath, std::string(doing) + ": " + stopped);
  return TExitCode::BadInput;
}

using TLayout = TJsonWriter::TLayout;

void AddFindingJson(TJsonWriter& json, const TGrammar& grammar, const TFinding& finding) {
  const TPlace& place = finding.Place;
  json.BeginObject().Key("kind").String(KindName(finding.Kind));
  json.Key("severity").String(SeverityName(finding.Severity));
  json.Key("symbol");
  // A negative index marks a finding that belongs to no symbol, so it must not reach Name. Either
  // way exactly one value follows the key.
  place.Symbol < 0 ? json.Null() : json.String(grammar.Name(place.Symbol));
  json.Key("rule").PositiveOrNull(place.Rule).Key("character").PositiveOrNull(place.Character);
  json.Key("subject").String(finding.Subject).Key("suggestion").StringOrNull(finding.Suggestion);
  json.Key("message").String(finding.Message).EndObject();
}

void AddNameList(TJsonWriter& json, const TGrammar& grammar, const std::vector<int>& symbols) {
  json.BeginArray();
  for (const int s : symbols) json.String(grammar.Name(s));
  json.EndArray();
}

std::string NameListText(const TGrammar& grammar, const std::vector<int>& symbols) {
  std::string text;
  for (const int s : symbols) text.append(text.empty() ? "" : ", ").append(grammar.Name(s));
  return text;
}

// "origin: 2 rules, reachable, finishes; uses story, name; sets hero"
std::string SymbolLine(const TGrammar& grammar, const TGrammarAnalysis& analysis, const TExpectation& expectation,
                       int index) {
  // The index is used unchecked, so callers must pass a symbol of this grammar, as the list from
  // SymbolsInFileOrder does.
  const TSymbol& symbol = grammar.Symbols[static_cast<std::size_t>(index)];
  const TSymbolFacts& facts = analysis.Facts(index);
  std::string line = std::string(grammar.Name(index)) + ": ";
  if (!symbol.Defined)
    line += facts.SetByActions ? "set by actions only" : "not defined";
  else
    line += symbol.RuleCount == 1 ? "1 rule" : std::to_string(symbol.RuleCount) + " rules";
  // For a symbol without rules the first part has already named the actions, so this adds them
  // only beside a rule count.
  if (symbol.Defined && facts.SetByActions) line += ", also set by actions";
  line += facts.Reachable ? ", reachable" : ", unreachable";
  line += facts.CanFinish ? ", finishes" : ", never finishes";
  if (!facts.Uses.empty()) line += "; uses " + NameListText(grammar, facts.Uses);
  if (!facts.Sets.empty()) line += "; sets " + NameListText(grammar, facts.Sets);
  return line + ExpectedSizeText(grammar, expectation, index);
}

void AddSymbolJson(TJsonWriter& json, const TGrammar& grammar, const TGrammarAnalysis& analysis,
                   const TExpectation& expectation, int index) {
  const TSymbol& symbol = grammar.Symbols[static_cast<std::size_t>(index)];
  const TSymbolFacts& facts = analysis.Facts(index);
  json.BeginObject().Key("symbol").String(grammar.Name(index));
  json.Key("defined").Bool(symbol.Defined).Key("rules").Integer(symbol.RuleCount);
  json.Key("set_by_actions").Bool(facts.SetByActions).Key("reachable").Bool(facts.Reachable);
  json.Key("can_finish").Bool(facts.CanFinish);
  // A key needs exactly one value after it; AddNameList gives it a whole array, which is [] for a
  // symbol that uses nothing.
  json.Key("uses");
  AddNameList(json, grammar, facts.Uses);
  json.Key("sets");
  AddNameList(json, grammar, facts.Sets);
  AddExpectedSizeJson(json, grammar, expectation, index);
  json.EndObject();
}

// A list of records, one a line, each handed to the stream as it is
// written, so that a long list is never held.
template <typename TItems, typename TAdd>
void WriteJsonList(TOutputStream& out, const TItems& items, TAdd add) {
  std::string text;
  TJsonWriter json(text);
  json.BeginArray(TLayout::Lines);
  for (const auto& item : items) {
    add(json, item);
    // The writer tracks commas and indentation in its own levels, not in the text, so handing the
    // text on between two items does not disturb the list.
    json.HandTo(out);
  }
  json.EndArray().Finish();
  json.HandTo(out);
}

void WriteCount(const TGrammar& grammar, const TCliOptions& options, const TDerivations& count, TOutputStream& out) {
  const auto name = [&](int s) { return Quoted(grammar.Name(s)); };
  std::string value, detail;
  switch (count.Kind) {
    case TDerivations::TKind::Exact:
      // An exact count leaves the detail empty, and the output below tells it from the other kinds
      // by that.
      value = count.Count.ToString();
      break;
    case TDerivations::TKind::Unbounded:
      value = "unbounded";
      // When Where is the symbol itself, naming it again would add nothing; otherwise it names the
      // symbol on the way round.
      detail = "the symbol " + name(count.Symbol) + " can expand into itself" +
               (count.Where == count.Symbol ? "" : ", through " + name(count.Where));
      break;
    case TDerivations::TKind::DependsOnRun:
      value = "depends on the run";
      detail = "actions set " + name(count.Symbol) + " (in a rule of " + name(count.Where) +
               "), so its rules change as the run goes on";
      break;
  }
  if (options.Format == TOutputFormat::Json) {
    std::string text;
    TJsonWriter json(text);
    // The count goes out as a string because the same key also carries words such as unbounded.
    json.BeginObject().Key("origin").String(options.Origin).Key("derivations").String(value);
    if (!detail.empty()) json.Key("symbol").String(grammar.Name(count.Symbol)).Key("reason").String(detail);
    json.EndObject().Finish();
    out.Write(text);
  } else {
    out.WriteLine(EscapeControlsInMessage(detail.empty() ? value : value + ": " + detail));
  }
}

}  // namespace

TExitCode RunCheckCommand(const TCliOptions& options, TOutputStream& out) {
  return RunTool(options, "checking the grammar", [&](const TGrammar& grammar, const TBudgets& budgets) {
    const std::vector<TFinding> findings = CheckFindings(grammar, options.Origin, budgets);
    if (options.Format == TOutputFormat::Json) {
      WriteJsonList(out, findings, [&](TJsonWriter& json, const TFinding& f) { AddFindingJson(json, grammar, f); });
    } else {
      // The names in a finding are the grammar's own and can hold any
      // character: written out, as on standard error.
      for (const TFinding& finding : findings)
        out.WriteLine(DisplayName(options.GrammarPath) + ": " + EscapeControlsInMessage(FindingText(grammar, finding)));
    }
    // Both formats give the same code, and a warning counts as much as an error: one finding of
    // either severity yields Reported.
    return findings.empty() ? TExitCode::Success : TExitCode::Reported;
  });
}

TExitCode RunSymbolsCommand(const TCliOptions& options, TOutputStream& out) {
  return RunTool(options, "listing the symbols", [&](const TGrammar& grammar, const TBudgets& budgets) {
    const TGrammarAnalysis analysis(grammar, options.Origin, budgets);
    // Nothing is reachable then; the list still shows the names to choose from.
    if (analysis.Origin() < 0) {
      TFinding missing = MissingStartFinding(options.Origin);
      // The lower severity makes ReportFinding put the word warning before the message, which fits
      // a command that goes on and ends with Success.
      missing.Severity = TSeverity::Warning;
      ReportFinding(options.GrammarPath, grammar, missing);
    }
    const std::vector<int> order = analysis.SymbolsInFileOrder();
    const TExpectation expectation(grammar, analysis.Memory());
    if (options.Format == TOutputFormat::Json) {
      WriteJsonList(out, order,
                    [&](TJsonWriter& json, int s) { AddSymbolJson(json, grammar, analysis, expectation, s); });
    } else {
      for (const int s : order) out.WriteLine(EscapeControlsInMessage(SymbolLine(grammar, analysis, expectation, s)));
    }
    return TExitCode::Success;
  });
}

TExitCode RunGrammarCountCommand(const TCliOptions& options, TOutputStream& out) {
  return RunTool(options, "counting the outputs", [&](const TGrammar& grammar, const TBudgets& budgets) {
    const TGrammarAnalysis analysis(grammar, options.Origin, budgets);
    if (analysis.Origin() < 0) {
      ReportFinding(options.GrammarPath, grammar, MissingStartFinding(options.Origin));
      // RunTool returns this code unchanged and adds no message, so the finding above has to be
      // the whole report.
      return TExitCode::BadInput;
    }
    // The count is an argument, so it is complete before WriteCount writes anything; a budget
    // spent on it still ends in RunTool with no output.
    WriteCount(grammar, options, analysis.CountDerivations(), out);
    return TExitCode::Success;
  });
}

void WritePoemCount(const TCliOptions& options, const TWordTables& tables, TOutputStream& out) {
  const std::string count = VersionDrawCount(tables).ToString();
  if (options.Format != TOutputFormat::Json) return out.WriteLine(count);
  std::string text;
  TJsonWriter json(text);
  // TitleIndex is used for JSON alone and must be a valid position in Titles; the plain form
  // prints the bare number.
  json.BeginObject().Key("title").String(tables.Titles[static_cast<std::size_t>(options.TitleIndex)].Title);
  // As a string the number keeps all its digits, even for readers that store JSON numbers as
  // doubles.
  json.Key("versions").String(count).EndObject().Finish();
  out.Write(text);
}

}  // namespace rhymell::cli
