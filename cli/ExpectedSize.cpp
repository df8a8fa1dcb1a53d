/*
 * Words one symbol's expected figures in two forms, both read from the same TExpected record. Its
 * Kind decides which fields count: the figures for Finite, Cycle for Infinite, Key for
 * DependsOnRun. The text form returns a piece for the caller to place, while the JSON form adds
 * members to an object the caller has already opened and must close.
 */
#include "cli/ExpectedSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "generator/TextFormat.h"
#include "grammar/Findings.h"
#include "grammar/MessageText.h"
#include "strings/Strings.h"

namespace rhymell::cli {

namespace {

using namespace rhymell::grammar;

}  // namespace

std::string ExpectedSizeText(const TGrammar& grammar, const TExpectation& expectation, int symbol) {
  const TExpected& e = expectation.Of(symbol);
  std::string text;
  switch (e.Kind) {
    case TExpected::TKind::Finite:
      // The ending checked below includes the space before the 1, so "11 characters" keeps its s
      // and "1 characters" loses it. This works only while the sentence ends with the length.
      text = Format(e.LengthEstimated ? strings::SExpectedEstimate : strings::SExpectedFinite,
                    {FigureText(e.Expansions, 6), FigureText(e.Length, 6)});
      // "length 1 character", as every other count is written
      if (text.ends_with(" 1 characters")) text.pop_back();
      break;
    case TExpected::TKind::Infinite:
      // Cycle is used as an index only for this kind. The text names just the cycle's first
      // symbol; the JSON lists them all.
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
  // Runs after every kind, but only for a chance strictly between 0 and 1: 0.25 adds the piece,
  // while 0, 1 or a negative value adds nothing.
  if (e.FinishProbability > 0 && e.FinishProbability < 1)
    text += Format(strings::SExpectedFinishChance, {FigureText(e.FinishProbability, 6)});
  return text;
}

void AddExpectedSizeJson(TJsonWriter& item, const TGrammar& grammar, const TExpectation& expectation, int symbol) {
  const TExpected& e = expectation.Of(symbol);
  const bool finite = e.Kind == TExpected::TKind::Finite;
  // Indexed by the numeric value of Kind, so the order must match the enum's; a reordered enum
  // would still compile and give wrong names.
  static constexpr const char* Kinds[] = {"finite", "infinite", "depends on the run", "not worked out"};
  item.Key("expected_size").String(Kinds[static_cast<int>(e.Kind)]);
  item.Key("expected_expansions");
  finite ? item.Number(e.Expansions) : item.Null();
  item.Key("expected_length");
  finite ? item.Number(e.Length) : item.Null();
  // False for a kind that isn't finite, even if the estimate flag is set, because the length is
  // then null.
  item.Key("length_is_estimate").Bool(finite && e.LengthEstimated);
  item.Key("finish_probability");
  // A negative value means no figure and becomes null; 0 and 1 are written here although the text
  // leaves them out.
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
