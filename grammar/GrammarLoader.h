// Reads a Tracery grammar from JSON text and compiles every rule, reachable
// or not, so that a grammar that could go wrong is refused before anything
// is written.
#pragma once

#include <cstddef>
#include <string_view>

#include "grammar/Budgets.h"

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// Throws TGrammarError for JSON that is not a grammar and for any rule that
// this engine refuses (see docs/grammar.md).
// The grammar counts against `memoryBudget` while it is built.
TGrammar LoadGrammar(std::string_view json, std::size_t memoryBudget = TBudgets{}.MemoryBytes);

// The same, the JSON read by nlohmann-json's reader alone: LoadGrammar's quick
// reader must give the same grammar or the same message (the tests and the
// fuzz target compare the two).
TGrammar LoadGrammarByLibraryReader(std::string_view json, std::size_t memoryBudget = TBudgets{}.MemoryBytes);

}  // namespace rhymell::grammar
