// ICU's own upper case of one UTF-16 code unit, which the build's table is
// written from (rhymell-upper-case-table) and checked against
// (tst_UpperCaseTable). The programs themselves look it up in that table.
#pragma once

#include <string>

namespace rhymell::grammar {

// As UpperCase (grammar/UpperCase.h), asking ICU: true with `upper` set to
// the full upper case in UTF-8, false when ICU cannot map the unit.
bool IcuUpperCase(char16_t unit, std::string& upper);

}  // namespace rhymell::grammar
