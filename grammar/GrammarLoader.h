// Reads a Tracery grammar from JSON text and compiles every rule, reachable
// or not, so that a grammar that could go wrong is refused before anything
// is written.
#pragma once

#include <string>
#include <string_view>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// Throws TGrammarError for JSON that is not a grammar and for any rule that
// this engine refuses (see docs/grammar.md).
TGrammar LoadGrammar(std::string_view json);

// Compiles one rule text into `grammar`, returning its rule index; `symbol`
// and `ruleNumber` only name the place in error messages.
int CompileRule(TGrammar& grammar, std::string_view text, std::string_view symbol, int ruleNumber);

}  // namespace rhymell::grammar
