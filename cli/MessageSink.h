// The one way rhymell-cli writes on standard error: a message is its name,
// the text with every control character written out (C1 controls too, so
// that no name or value from the user moves the terminal's cursor), a line
// break. The stream can be swapped, so that a test reads every message of a
// run in process.
#pragma once

#include <cstdio>
#include <string_view>

namespace rhymell::cli {

// "rhymell-cli: TEXT\n". The text's backslashes are its own and stay.
void ReportMessage(std::string_view text);
// A line of the program's own that is no message, such as "seed: 7".
void ReportNote(std::string_view line);

// Where messages go from now on (standard error until this is called);
// returns the stream they went to before.
std::FILE* SetMessageStream(std::FILE* stream);

}  // namespace rhymell::cli
