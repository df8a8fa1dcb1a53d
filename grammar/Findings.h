// One model of what is wrong with a grammar, wherever it is found: the
// loader's warnings, the faults a run meets, and what --check reports all
// are a TFinding, worded once here and shown by one formatter (FindingText),
// so that a fault reads the same on standard error and in --check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Budgets.h"
#include "grammar/Grammar.h"

namespace rhymell::grammar {

// Where a finding stands: the symbol whose rule holds it, the rule (from 1)
// and the character in the rule text (from 1). Rule and Character are 0 for
// a finding about the symbol as a whole; Symbol is -1 for the grammar's.
struct TPlace {
  int Symbol = -1;
  int Rule = 0;
  int Character = 0;
};

enum class TFindingKind : std::uint8_t {
  MissingStart,     // the start symbol is not in the grammar
  Undefined,        // a tag of a symbol that has no rules and no action sets
  Unreachable,      // a symbol the start symbol never reaches
  NeverFinishes,    // every rule of a symbol leads back into it
  EmptyRules,       // a symbol defined as []
  UnknownModifier,  // a modifier this engine does not know
  PopWithoutPush,   // [key:POP] of a key that no action pushes
  UnreadKey,        // [key:...] of a key that no tag reads
  Warning,          // one of the loader's warnings: text the reference reads its own way
  Runaway,          // recursion whose expected size is infinite (grammar/Expectation.h)
};

// An error stops what needs it (a run without its start symbol); a warning
// never does, unless --strict makes it.
enum class TSeverity : std::uint8_t { Error, Warning };

struct TFinding {
  TFindingKind Kind = TFindingKind::Undefined;
  TSeverity Severity = TSeverity::Warning;
  TPlace Place;
  std::string Subject;     // the symbol, key or modifier the finding is about
  std::string Suggestion;  // a close name that exists, or empty
  std::string Message;     // what is wrong and what to do
};

// "undefined-symbol": the kind's name in --check's JSON; "warning", "error".
std::string_view KindName(TFindingKind kind);
std::string_view SeverityName(TSeverity severity);

// The one formatter: "symbol 'S', rule 1, character 3: MESSAGE", or the
// message alone for a finding about the grammar as a whole. The caller puts
// the file's name (and, on standard error, the severity of a warning) before it.
std::string FindingText(const TGrammar& grammar, const TFinding& finding);

// The faults found in more than one place, worded here once.
TFinding MissingStartFinding(std::string_view origin);
// A tag of `symbol`, which has no rules and which no action sets.
TFinding UndefinedSymbolFinding(const TGrammar& grammar, int symbol, TPlace place, std::string suggestion = {});
// `name` is the modifier as written (with its arguments, if any); the
// suggestion is the closest modifier this engine knows, if one is close.
TFinding UnknownModifierFinding(std::string_view name, TPlace place, std::uint64_t& suggestionWork);
TFinding LoaderWarningFinding(const TGrammar& grammar, const TLoadWarning& warning);

// Every finding of --check about the grammar started at `origin`, sorted
// by place: the analysis' (TGrammarAnalysis) and the runaway recursions of
// the expected sizes (TExpectation), within the budgets (TBudgetError).
std::vector<TFinding> CheckFindings(const TGrammar& grammar, std::string_view origin, const TBudgets& budgets);

// Names in a finding: the first four of `symbols` quoted, then "...".
std::string QuotedNames(const TGrammar& grammar, const std::vector<int>& symbols);
// A figure in few digits, but never one that reads as 1 when it is not (a
// mean of 1.0002 copies is runaway, 1 would not be); "over 1e308" past a double.
std::string FigureText(double value, int digits);

}  // namespace rhymell::grammar
