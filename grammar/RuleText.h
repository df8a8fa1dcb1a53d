// A compiled rule written back as rule text, for showing which rule an
// expansion chose. The grammar keeps no copy of its source; this gives the
// same rule in its plainest spelling (escapes only where they are needed).
#pragma once

#include <string>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

std::string RuleText(const TGrammar& grammar, int rule);

// One action as written: "[key:value,value]", "[key:POP]" or "[rule]".
std::string ActionText(const TGrammar& grammar, const TOp& action);

}  // namespace rhymell::grammar
