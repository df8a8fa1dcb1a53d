// Compiles the rule texts of a grammar into typed ops: each rule is read
// once, front to back, and every '#' and '[' is matched where it is met.
#pragma once

#include <string_view>

#include "grammar/GrammarBuilder.h"

namespace rhymell::grammar {

// Where a rule stands in the grammar, for messages. The symbol goes by its
// index: its name is looked up only for a message, never copied.
struct TRulePlace {
  int Symbol = -1;
  int Number = 1;  // from 1
};

// Compiles one rule text, returning its rule index. Throws TGrammarError
// that names the place and the character (from 1) for text this engine
// refuses (see docs/grammar.md).
int ScanRule(TGrammarBuilder& builder, std::string_view text, const TRulePlace& place);

}  // namespace rhymell::grammar
