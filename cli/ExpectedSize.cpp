#include "cli/ExpectedSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "generator/TextFormat.h"
#include "grammar/Budgets.h"
#include "strings/Strings.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;

// A figure in few digits, but never one that reads as 1 when it is not: a
// mean of 1.0002 copies is runaway, 1 would not be.
std::string Figure(double value, int digits) {
  if (!std::isfinite(value)) return std::string(strings::SFigureTooLarge);
  char text[64];
  for (int precision = digits; precision <= 12; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) != 1 || value == 1) break;
  }
  return text;
}

std::string NameList(const TGrammar& grammar, const std::vector<int>& symbols) {
  std::string names;
  for (std::size_t k = 0; k < symbols.size() && k < 4; ++k) names += (k ? ", " : "") + Quoted(grammar.Name(symbols[k]));
  if (symbols.size() > 4) names += ", ...";
  return names;
}

}  // namespace

std::vector<TFinding> RunawayFindings(const TGrammar& grammar, const TExpectation& expectation) {
  std::vector<TFinding> findings;
  for (const TRunawayCycle& cycle : expectation.RunawayCycles()) {
    const int first = cycle.Symbols.front();
    // The chance is told of the first symbol that can finish at all (in a
    // cycle some may not, when every rule of theirs needs themselves).
    const auto finisher = std::find_if(cycle.Symbols.begin(), cycle.Symbols.end(),
                                       [&](int s) { return expectation.Of(s).FinishProbability != 0; });
    if (finisher == cycle.Symbols.end()) continue;
    const double chance = expectation.Of(*finisher).FinishProbability;
    const std::string name = Quoted(grammar.Name(first));
    const std::string chanceText =
        chance >= 0 && chance < 1
            ? Format(strings::SRunawayFinishChance, {Quoted(grammar.Name(*finisher)), Figure(chance, 3)})
            : std::string();
    const std::string copies = Figure(cycle.MeanCopies, 3);
    TFinding finding{TFindingKind::Runaway, TSeverity::Warning, {first, 0, 0}, std::string(grammar.Name(first)), {}, {}};
    finding.Message = cycle.Symbols.size() == 1
                          ? Format(strings::SRunawayOneSymbol, {name, copies, name, chanceText})
                          : Format(strings::SRunawayCycle, {NameList(grammar, cycle.Symbols), copies, chanceText});
    findings.push_back(std::move(finding));
  }
  return findings;
}

std::string ExpectedSizeText(const TGrammar& grammar, const TExpectation& expectation, int symbol) {
  const TExpected& e = expectation.Of(symbol);
  std::string text;
  switch (e.Kind) {
    case TExpected::TKind::Finite:
      text = Format(e.LengthEstimated ? strings::SExpectedEstimate : strings::SExpectedFinite,
                    {Figure(e.Expansions, 6), Figure(e.Length, 6)});
      // "length 1 character", as every other count is written
      if (text.ends_with(" 1 characters")) text.pop_back();
      break;
    case TExpected::TKind::Infinite:
      text = Format(strings::SExpectedInfinite,
                    {Quoted(grammar.Name(expectation.RunawayCycles()[static_cast<std::size_t>(e.Cycle)].Symbols[0]))});
      break;
    case TExpected::TKind::DependsOnRun:
      text = Format(strings::SExpectedDependsOnRun, {Quoted(grammar.Name(e.Key))});
      break;
    case TExpected::TKind::NotWorkedOut:
      text = std::string(strings::SExpectedNotWorkedOut);
      break;
  }
  if (e.FinishProbability > 0 && e.FinishProbability < 1)
    text += Format(strings::SExpectedFinishChance, {Figure(e.FinishProbability, 6)});
  return text;
}

void AddExpectedSizeJson(TJsonWriter& item, const TGrammar& grammar, const TExpectation& expectation, int symbol) {
  const TExpected& e = expectation.Of(symbol);
  const bool finite = e.Kind == TExpected::TKind::Finite;
  static constexpr const char* Kinds[] = {"finite", "infinite", "depends on the run", "not worked out"};
  item.Key("expected_size").String(Kinds[static_cast<int>(e.Kind)]);
  item.Key("expected_expansions");
  finite ? item.Number(e.Expansions) : item.Null();
  item.Key("expected_length");
  finite ? item.Number(e.Length) : item.Null();
  item.Key("length_is_estimate").Bool(finite && e.LengthEstimated);
  item.Key("finish_probability");
  e.FinishProbability >= 0 ? item.Number(e.FinishProbability) : item.Null();
  item.Key("runaway_cycle");
  if (e.Kind == TExpected::TKind::Infinite) {
    item.BeginArray();
    for (const int s : expectation.RunawayCycles()[static_cast<std::size_t>(e.Cycle)].Symbols)
      item.String(grammar.Name(s));
    item.EndArray();
  } else {
    item.Null();
  }
  item.Key("depends_on_key");
  e.Kind == TExpected::TKind::DependsOnRun ? item.String(grammar.Name(e.Key)) : item.Null();
}

}  // namespace rhymell::cli
