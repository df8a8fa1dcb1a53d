// Text that must stay on one line (a --verinfo value, a member name in a
// message) with its control characters written out, so that a value cannot
// add lines of its own or move the terminal's cursor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rhymell::cli {

// "\n", "\r" and "\t" become \n, \r and \t; a backslash becomes \\; every
// other byte below 0x20, and 0x7F, becomes \xHH (two lower-case hexadecimal
// digits), and so do both bytes of a C1 control (U+0080 to U+009F, \xc2\x9b
// for the terminal's CSI). All other bytes, those of UTF-8 sequences
// included, stay as they are, so text without control characters or
// backslashes comes out unchanged.
std::string EscapeControls(std::string_view text);

// The same for a whole message, whose backslashes are its own text and stay
// as they are: only control characters are written out.
std::string EscapeControlsInMessage(std::string_view text);

}  // namespace rhymell::cli
