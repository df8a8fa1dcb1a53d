/*
 * Turns faults met in a grammar into findings whose messages name the symbol or modifier concerned
 * and, in most cases, a cure. The builders for a missing start, an undefined symbol, an unknown
 * modifier and a loader warning each fill one finding from facts the caller already has.
 * CheckFindings runs the whole check: it analyses the grammar, works out expected sizes on the
 * same memory meter, and hands the runaway recursion findings to the analysis, which returns the
 * full list. A message leaves out its place, which FindingText puts in front when the finding is
 * shown.
 */
#include "grammar/Findings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "generator/TextFormat.h"
#include "grammar/Analysis.h"
#include "grammar/Expectation.h"
#include "grammar/MessageText.h"
#include "grammar/Modifiers.h"

namespace rhymell::grammar {

namespace {

// Built on the first call and kept for the whole run, so the returned reference stays valid and
// later calls copy nothing.
const std::vector<std::string>& KnownModifiers() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const TModifierName& modifier : ModifierNames) list.emplace_back(modifier.Name);
    return list;
  }();
  return names;
}

std::string KnownModifierList() {
  std::string list;
  for (const std::string& name : KnownModifiers()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

std::string DidYouMean(const std::string& suggestion) { return "; did you mean " + Quoted(suggestion) + "?"; }

}  // namespace

// The kind's numeric value indexes the table, so the names must stand in the order in which
// TFindingKind declares its values. A new kind needs its name at the matching position, or the
// lookup gives a wrong name or reads past the end.
std::string_view KindName(TFindingKind kind) {
  static constexpr std::string_view Names[] = {
      "missing-start",    "undefined-symbol", "unreachable-symbol", "never-finishes", "empty-rules",
      "unknown-modifier", "pop-without-push", "unread-key",         "warning",        "runaway-recursion"};
  return Names[static_cast<std::size_t>(kind)];
}

std::string_view SeverityName(TSeverity severity) { return severity == TSeverity::Error ? "error" : "warning"; }

// A negative symbol marks a finding that belongs to no place in the grammar, and its message then
// stands alone.
std::string FindingText(const TGrammar& grammar, const TFinding& finding) {
  const TPlace& place = finding.Place;
  if (place.Symbol < 0) return finding.Message;
  return PlaceText(grammar, place.Symbol, place.Rule, place.Character) + ": " + finding.Message;
}

TFinding MissingStartFinding(std::string_view origin) {
  // The one finding built here as an error; the other builders give warnings.
  return {TFindingKind::MissingStart,
          TSeverity::Error,
          {},
          std::string(origin),
          {},
          "the start symbol " + Quoted(origin) + " is not in the grammar; add it, or name another with --origin"};
}

TFinding UndefinedSymbolFinding(const TGrammar& grammar, int symbol, TPlace place, std::string suggestion) {
  TFinding f{TFindingKind::Undefined,           TSeverity::Warning,    place,
             std::string(grammar.Name(symbol)), std::move(suggestion), {}};
  // A run meets a symbol that actions set, but not before this use, or
  // after a POP: the same fault for the moment, with another cure.
  const bool setByActions = grammar.Symbols[static_cast<std::size_t>(symbol)].Pushed;
  // Reads the suggestion from f, because the parameter has been moved from. A suggested name takes
  // precedence over the other two cures, even for a symbol that actions set.
  f.Message = "the symbol " + Quoted(f.Subject) +
              (setByActions ? " has no rules at this point of the run" : " has no rules and no action sets it") +
              ", so it is written as ((" + Shortened(f.Subject) + "))" +
              (!f.Suggestion.empty() ? DidYouMean(f.Suggestion)
               : setByActions        ? "; set it before it is used"
                                     : "; define it");
  return f;
}

// Only the part before the first parenthesis is compared with the known names: for foo(1) that is
// foo, while the subject keeps foo(1). Without a parenthesis find returns npos and substr takes
// the whole name.
TFinding UnknownModifierFinding(std::string_view name, TPlace place, std::uint64_t& suggestionWork) {
  const std::string_view bare = name.substr(0, name.find('('));
  TFinding f{TFindingKind::UnknownModifier,
             TSeverity::Warning,
             place,
             std::string(name),
             ClosestName(bare, KnownModifiers(), suggestionWork),
             {}};
  f.Message = "unknown modifier " + Quoted(name) + " is written as ((." + Shortened(name) + "))" +
              (f.Suggestion.empty() ? "; the modifiers are " + KnownModifierList() : DidYouMean(f.Suggestion));
  return f;
}

// A warning with a rule number above 0 uses What as its message; otherwise the message is built
// from Text.
TFinding LoaderWarningFinding(const TGrammar& grammar, const TLoadWarning& warning) {
  return {TFindingKind::Warning,
          TSeverity::Warning,
          TPlace{warning.Symbol, warning.Rule, warning.Character},
          std::string(grammar.Name(warning.Symbol)),
          {},
          warning.Rule > 0 ? warning.What : "the " + warning.Text};
}

// Lists at most four names, so a large cycle cannot flood a message: five symbols give four names
// and then an ellipsis.
std::string QuotedNames(const TGrammar& grammar, const std::vector<int>& symbols) {
  std::string names;
  for (std::size_t k = 0; k < symbols.size() && k < 4; ++k) names += (k ? ", " : "") + Quoted(grammar.Name(symbols[k]));
  if (symbols.size() > 4) names += ", ...";
  return names;
}

// Writes value with the given number of significant digits, or more when rounding would hide that
// it differs from 1. digits must not exceed 12, since the loop would then never fill the buffer.
std::string FigureText(double value, int digits) {
  if (!std::isfinite(value)) return "over 1e308";
  char text[64];
  for (int precision = digits; precision <= 12; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    // A mean of 1.0004 at 3 digits prints as 1, which would not look like runaway growth, so
    // precision rises until 5 digits give 1.0004. A chance of 0.9996 likewise gets a fourth digit.
    // An exact 1 stops at once, and a value still rounding to 1 at 12 digits is left so.
    if (std::strtod(text, nullptr) != 1 || value == 1) break;
  }
  return text;
}

namespace {

// One finding for each runaway cycle that can finish at all (one that never
// finishes is already a never-finishes finding), placed at its first symbol.
std::vector<TFinding> RunawayFindings(const TGrammar& grammar, const TExpectation& expectation) {
  // The placeholders are filled in order, so a change of wording must keep step with the argument
  // lists below. The last one takes the finish chance or an empty string.
  static constexpr std::string_view OneSymbol =
      "each %s makes %s %s on average, so the expected size of its expansion is infinite%s; add or weight the rules "
      "that end the recursion (repeating a finishing rule raises its chance)";
  static constexpr std::string_view Cycle =
      "the symbols %s expand into one another, and one expansion of them makes %s more of them on average, so the "
      "expected size of their expansion is infinite%s; add or weight the rules that end the recursion (repeating a "
      "finishing rule raises its chance)";
  static constexpr std::string_view FinishChance = ", and one expansion of %s finishes with probability %s";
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
    // A chance below 0 was not worked out: it passes the search above, since it is not 0, but is
    // not printed. A chance of 1 adds nothing and is left out too.
    const std::string chanceText = chance >= 0 && chance < 1
                                       ? Format(FinishChance, {Quoted(grammar.Name(*finisher)), FigureText(chance, 3)})
                                       : std::string();
    const std::string copies = FigureText(cycle.MeanCopies, 3);
    TFinding finding{
        TFindingKind::Runaway, TSeverity::Warning, {first, 0, 0}, std::string(grammar.Name(first)), {}, {}};
    finding.Message = cycle.Symbols.size() == 1
                          ? Format(OneSymbol, {name, copies, name, chanceText})
                          : Format(Cycle, {QuotedNames(grammar, cycle.Symbols), copies, chanceText});
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace

std::vector<TFinding> CheckFindings(const TGrammar& grammar, std::string_view origin, const TBudgets& budgets) {
  // The analysis must come first and outlive the expectation, which counts its memory on the
  // analysis' meter so that both share one budget. A TBudgetError thrown while the expectation is
  // built is not caught here and reaches the caller.
  const TGrammarAnalysis analysis(grammar, origin, budgets);
  return analysis.Findings(RunawayFindings(grammar, TExpectation(grammar, analysis.Memory())));
}

}  // namespace rhymell::grammar
