// The one way rhymell-cli writes a message on standard error: its name, the
// text with every control character written out (C1 controls too, so that
// no name or value from the user moves the terminal's cursor), a line break.
#pragma once

#include <string_view>

namespace rhymell::cli {

// "rhymell-cli: TEXT\n". The text's backslashes are its own and stay.
void ReportMessage(std::string_view text);

}  // namespace rhymell::cli
