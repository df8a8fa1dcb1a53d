// Reads a Tracery grammar from JSON text and compiles every rule, reachable
// or not, so that a grammar that could go wrong is refused before anything
// is written.
#pragma once

#include <string_view>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// Throws TGrammarError for JSON that is not a grammar and for any rule that
// this engine refuses (see docs/grammar.md).
TGrammar LoadGrammar(std::string_view json);

}  // namespace rhymell::grammar
