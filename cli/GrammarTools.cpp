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
#include "generator/Composer.h"
#include "grammar/Analysis.h"
#include "grammar/Budgets.h"
#include "grammar/Expectation.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;
using Json = nlohmann::ordered_json;

constexpr int ExitFindings = 1;
constexpr int ExitInputError = 2;

std::optional<TGrammar> Load(const TCliOptions& options) {
  try {
    return LoadGrammarFile(options.GrammarPath, TBudgets{}.MemoryBytes);
  } catch (const TFileError& error) {
    std::fprintf(stderr, "rhymell-cli: %s\n", error.what());
    return std::nullopt;
  } catch (const std::runtime_error& error) {
    ReportGrammarProblem(options.GrammarPath, error.what());
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    ReportGrammarProblem(options.GrammarPath, "the machine has no memory left to load the grammar");
    return std::nullopt;
  }
}

std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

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

// "symbol 'story', rule 2, character 7", as the loader's refusals say it.
std::string PlaceText(const TGrammar& grammar, const TPlace& place) {
  if (place.Symbol < 0) return {};
  std::string text = "symbol " + Quoted(grammar.Name(place.Symbol));
  if (place.Rule > 0) text += ", rule " + std::to_string(place.Rule);
  if (place.Character > 0) text += ", character " + std::to_string(place.Character);
  return text;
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

// An array with one element a line, as an editor or a person reads it best.
void WriteJsonList(TOutputStream& out, const Json& list) {
  if (list.empty()) return out.WriteLine("[]");
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.Write(i == 0 ? "[\n  " : ",\n  ");
    out.Write(JsonText(list[i]));
  }
  out.Write("\n]\n");
}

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

// "origin: 2 rules, reachable, finishes; uses story, name; sets hero", then
// the expected size.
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
  item["setByActions"] = facts.SetByActions;
  item["reachable"] = facts.Reachable;
  item["canFinish"] = facts.CanFinish;
  item["uses"] = NameList(grammar, facts.Uses);
  item["sets"] = NameList(grammar, facts.Sets);
  AddExpectedSizeJson(item, grammar, expectation, index);
  return item;
}

}  // namespace

int RunCheckCommand(const TCliOptions& options, TOutputStream& out) {
  const std::optional<TGrammar> grammar = Load(options);
  if (!grammar) return ExitInputError;
  const TGrammarAnalysis analysis(*grammar, options.Origin);
  const std::vector<TFinding> findings = analysis.Findings(RunawayFindings(*grammar, TExpectation(*grammar)));
  if (options.Format == TOutputFormat::Json) {
    Json list = Json::array();
    for (const TFinding& finding : findings) list.push_back(FindingJson(*grammar, finding));
    WriteJsonList(out, list);
  } else {
    for (const TFinding& finding : findings) {
      const std::string place = PlaceText(*grammar, finding.Place);
      out.WriteLine(options.GrammarPath + ": " + (place.empty() ? "" : place + ": ") + finding.Message);
    }
  }
  return findings.empty() ? 0 : ExitFindings;
}

int RunSymbolsCommand(const TCliOptions& options, TOutputStream& out) {
  const std::optional<TGrammar> grammar = Load(options);
  if (!grammar) return ExitInputError;
  const TGrammarAnalysis analysis(*grammar, options.Origin);
  const TExpectation expectation(*grammar);
  if (options.Format == TOutputFormat::Json) {
    Json list = Json::array();
    for (const int s : analysis.SymbolsInFileOrder()) list.push_back(SymbolJson(*grammar, analysis, expectation, s));
    WriteJsonList(out, list);
  } else {
    for (const int s : analysis.SymbolsInFileOrder()) out.WriteLine(SymbolLine(*grammar, analysis, expectation, s));
  }
  return 0;
}

int RunGrammarCountCommand(const TCliOptions& options, TOutputStream& out) {
  const std::optional<TGrammar> grammar = Load(options);
  if (!grammar) return ExitInputError;
  const TGrammarAnalysis analysis(*grammar, options.Origin);
  if (analysis.Origin() < 0) {
    ReportGrammarProblem(options.GrammarPath,
                         "the start symbol '" + Shortened(options.Origin) + "' is not in the grammar");
    return ExitInputError;
  }
  const TDerivations count = analysis.CountDerivations();
  const auto name = [&](int s) { return Quoted(grammar->Name(s)); };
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
      document["symbol"] = grammar->Name(count.Symbol);
      document["reason"] = detail;
    }
    out.WriteLine(JsonText(document));
  } else {
    out.WriteLine(detail.empty() ? value : value + ": " + detail);
  }
  return 0;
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
