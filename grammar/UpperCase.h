// The upper case of one UTF-16 code unit, for the capitalize modifier: the
// full mapping of the root locale ("ß" -> "SS"), exactly as ICU's
// u_strToUpper gives it, since the reference engine's JavaScript takes it
// from ICU too. It is looked up in a table that the build writes from the
// build machine's ICU (UpperCaseTable.cpp), so that no ICU is loaded at run
// time and every system's build gives the same; the build's tool asks ICU
// itself (UpperCaseIcu.cpp).
#pragma once

#include <string>

namespace rhymell::grammar {

// Sets `upper` to the upper case of `unit` in UTF-8 and returns true; returns
// false, leaving `upper` as it was, when the unit has no upper case of its own
// (the table holds only units that change) or is a lone surrogate.
bool UpperCase(char16_t unit, std::string& upper);

}  // namespace rhymell::grammar
