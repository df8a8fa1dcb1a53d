#include "cli/ExpectedSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "generator/TextFormat.h"
#include "grammar/Budgets.h"
#include "strings/Strings.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;
using Json = nlohmann::ordered_json;

std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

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

Json Number(double value) { return std::isfinite(value) ? Json(value) : Json(); }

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
    TFinding finding{TFindingKind::Runaway, {first, 0, 0}, std::string(grammar.Name(first)), {}, {}};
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

void AddExpectedSizeJson(Json& item, const TGrammar& grammar, const TExpectation& expectation, int symbol) {
  const TExpected& e = expectation.Of(symbol);
  const bool finite = e.Kind == TExpected::TKind::Finite;
  static constexpr const char* Kinds[] = {"finite", "infinite", "depends on the run", "not worked out"};
  item["expected_size"] = Kinds[static_cast<int>(e.Kind)];
  item["expected_expansions"] = finite ? Number(e.Expansions) : Json();
  item["expected_length"] = finite ? Number(e.Length) : Json();
  item["length_is_estimate"] = finite && e.LengthEstimated;
  item["finish_probability"] = e.FinishProbability >= 0 ? Json(e.FinishProbability) : Json();
  Json cycle;
  if (e.Kind == TExpected::TKind::Infinite) {
    cycle = Json::array();
    for (const int s : expectation.RunawayCycles()[static_cast<std::size_t>(e.Cycle)].Symbols)
      cycle.push_back(grammar.Name(s));
  }
  item["runaway_cycle"] = cycle;
  item["depends_on_key"] = e.Kind == TExpected::TKind::DependsOnRun ? Json(grammar.Name(e.Key)) : Json();
}

}  // namespace rhymell::cli
