#include "cli/GrammarTools.h"

#include <cstdio>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/ExpectedSize.h"
#include "cli/GrammarCommand.h"
#include "cli/InputFile.h"
#include "cli/TextEscape.h"
#include "generator/Composer.h"
#include "grammar/Analysis.h"
#include "grammar/Budgets.h"
#include "grammar/Expectation.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;
using Json = nlohmann::ordered_json;

// Loads the grammar, then does a tool's work on it within the options'
// budgets; a budget that runs out (or the machine's memory) stops the tool
// before it writes anything, named with what the tool was `doing`.
template <typename TWork>
TExitCode RunTool(const TCliOptions& options, std::string_view doing, TWork work) {
  const std::optional<TGrammar> grammar = LoadGrammarForTool(options);
  if (!grammar) return TExitCode::BadInput;
  std::string stopped;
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

const char* KindName(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::MissingStart:
      return "missing-start";
    case TFindingKind::Undefined:
      return "undefined-symbol";
    case TFindingKind::Unreachable:
      return "unreachable-symbol";
    case TFindingKind::NeverFinishes:
      return "never-finishes";
    case TFindingKind::EmptyRules:
      return "empty-rules";
    case TFindingKind::UnknownModifier:
      return "unknown-modifier";
    case TFindingKind::PopWithoutPush:
      return "pop-without-push";
    case TFindingKind::UnreadKey:
      return "unread-key";
    case TFindingKind::Warning:
      return "warning";
    case TFindingKind::Runaway:
      return "runaway-recursion";
  }
  return "";
}

// As the loader's refusals place themselves; nothing for a finding about the grammar as a whole.
std::string PlaceOf(const TGrammar& grammar, const TPlace& place) {
  return place.Symbol < 0 ? std::string() : PlaceText(grammar, place.Symbol, place.Rule, place.Character);
}

Json FindingJson(const TGrammar& grammar, const TFinding& finding) {
  const TPlace& place = finding.Place;
  Json item;
  item["kind"] = KindName(finding.Kind);
  item["symbol"] = place.Symbol < 0 ? Json() : Json(grammar.Name(place.Symbol));
  item["rule"] = place.Rule > 0 ? Json(place.Rule) : Json();
  item["character"] = place.Character > 0 ? Json(place.Character) : Json();
  item["subject"] = finding.Subject;
  item["suggestion"] = finding.Suggestion.empty() ? Json() : Json(finding.Suggestion);
  item["message"] = finding.Message;
  return item;
}

std::string JsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// An array with one element a line, as an editor or a person reads it best;
// each element is written as it comes, so that a long list is never held.
class TJsonListWriter {
 public:
  explicit TJsonListWriter(TOutputStream& out) : out_(out) {}
  void Add(const Json& item) {
    out_.Write(written_++ == 0 ? "[\n  " : ",\n  ");
    out_.Write(JsonText(item));
  }
  void Finish() { out_.Write(written_ == 0 ? "[]\n" : "\n]\n"); }

 private:
  TOutputStream& out_;
  std::size_t written_ = 0;
};

Json NameList(const TGrammar& grammar, const std::vector<int>& symbols) {
  Json list = Json::array();
  for (const int s : symbols) list.push_back(grammar.Name(s));
  return list;
}

std::string NameListText(const TGrammar& grammar, const std::vector<int>& symbols) {
  std::string text;
  for (const int s : symbols) text.append(text.empty() ? "" : ", ").append(grammar.Name(s));
  return text;
}

// "origin: 2 rules, reachable, finishes; uses story, name; sets hero"
std::string SymbolLine(const TGrammar& grammar, const TGrammarAnalysis& analysis, const TExpectation& expectation,
                       int index) {
  const TSymbol& symbol = grammar.Symbols[static_cast<std::size_t>(index)];
  const TSymbolFacts& facts = analysis.Facts(index);
  std::string line = std::string(grammar.Name(index)) + ": ";
  if (!symbol.Defined)
    line += facts.SetByActions ? "set by actions only" : "not defined";
  else
    line += symbol.RuleCount == 1 ? "1 rule" : std::to_string(symbol.RuleCount) + " rules";
  if (symbol.Defined && facts.SetByActions) line += ", also set by actions";
  line += facts.Reachable ? ", reachable" : ", unreachable";
  line += facts.CanFinish ? ", finishes" : ", never finishes";
  if (!facts.Uses.empty()) line += "; uses " + NameListText(grammar, facts.Uses);
  if (!facts.Sets.empty()) line += "; sets " + NameListText(grammar, facts.Sets);
  return line + ExpectedSizeText(grammar, expectation, index);
}

Json SymbolJson(const TGrammar& grammar, const TGrammarAnalysis& analysis, const TExpectation& expectation, int index) {
  const TSymbol& symbol = grammar.Symbols[static_cast<std::size_t>(index)];
  const TSymbolFacts& facts = analysis.Facts(index);
  Json item;
  item["symbol"] = grammar.Name(index);
  item["defined"] = symbol.Defined;
  item["rules"] = symbol.RuleCount;
  item["set_by_actions"] = facts.SetByActions;
  item["reachable"] = facts.Reachable;
  item["can_finish"] = facts.CanFinish;
  item["uses"] = NameList(grammar, facts.Uses);
  item["sets"] = NameList(grammar, facts.Sets);
  AddExpectedSizeJson(item, grammar, expectation, index);
  return item;
}

void WriteCount(const TGrammar& grammar, const TCliOptions& options, const TDerivations& count, TOutputStream& out) {
  const auto name = [&](int s) { return Quoted(grammar.Name(s)); };
  std::string value, detail;
  switch (count.Kind) {
    case TDerivations::TKind::Exact:
      value = count.Count.ToString();
      break;
    case TDerivations::TKind::Unbounded:
      value = "unbounded";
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
    Json document;
    document["origin"] = options.Origin;
    document["derivations"] = value;
    if (!detail.empty()) {
      document["symbol"] = grammar.Name(count.Symbol);
      document["reason"] = detail;
    }
    out.WriteLine(JsonText(document));
  } else {
    out.WriteLine(EscapeControlsInMessage(detail.empty() ? value : value + ": " + detail));
  }
}

}  // namespace

TExitCode RunCheckCommand(const TCliOptions& options, TOutputStream& out) {
  return RunTool(options, "checking the grammar", [&](const TGrammar& grammar, const TBudgets& budgets) {
    const TGrammarAnalysis analysis(grammar, options.Origin, budgets);
    const std::vector<TFinding> findings = analysis.Findings(RunawayFindings(grammar, TExpectation(grammar)));
    if (options.Format == TOutputFormat::Json) {
      TJsonListWriter list(out);
      for (const TFinding& finding : findings) list.Add(FindingJson(grammar, finding));
      list.Finish();
    } else {
      for (const TFinding& finding : findings) {
        const std::string place = PlaceOf(grammar, finding.Place);
        // The names in a finding are the grammar's own and can hold any
        // character: written out, as on standard error.
        out.WriteLine(DisplayName(options.GrammarPath) + ": " +
                      EscapeControlsInMessage((place.empty() ? "" : place + ": ") + finding.Message));
      }
    }
    return findings.empty() ? TExitCode::Success : TExitCode::Reported;
  });
}

TExitCode RunSymbolsCommand(const TCliOptions& options, TOutputStream& out) {
  return RunTool(options, "listing the symbols", [&](const TGrammar& grammar, const TBudgets& budgets) {
    const TGrammarAnalysis analysis(grammar, options.Origin, budgets);
    // Nothing is reachable then; the list still shows the names to choose from.
    if (analysis.Origin() < 0)
      ReportGrammarProblem(options.GrammarPath, "warning: " + MissingStartMessage(options.Origin));
    const std::vector<int> order = analysis.SymbolsInFileOrder();
    const TExpectation expectation(grammar);
    if (options.Format == TOutputFormat::Json) {
      TJsonListWriter list(out);
      for (const int s : order) list.Add(SymbolJson(grammar, analysis, expectation, s));
      list.Finish();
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
      ReportGrammarProblem(options.GrammarPath, MissingStartMessage(options.Origin));
      return TExitCode::BadInput;
    }
    WriteCount(grammar, options, analysis.CountDerivations(), out);
    return TExitCode::Success;
  });
}

void WritePoemCount(const TCliOptions& options, const TWordTables& tables, TOutputStream& out) {
  const std::string count = VersionDrawCount(tables).ToString();
  if (options.Format != TOutputFormat::Json) return out.WriteLine(count);
  Json document;
  document["title"] = tables.Titles[static_cast<std::size_t>(options.TitleIndex)].Title;
  document["versions"] = count;
  out.WriteLine(JsonText(document));
}

}  // namespace rhymell::cli
