// A quick reader for the JSON that grammars are written in: objects, arrays
// and strings, read with a plain loop over the bytes instead of nlohmann-json's
// lexer, which handles one character at a time and copies every token twice
// (a 60 MiB file of tiny rules or of one long name takes it about a second).
//
// It hands the same events, in the same order, to the same handler as
// nlohmann-json's event reader would, as far as it reads. It stops before
// anything else (a number, true, false, null, half a UTF-16 pair in \u
// escapes, a control character, invalid UTF-8, a syntax error, a byte order
// mark): then it
// returns false, and the caller reads the whole text again with the library,
// which says what is wrong in its own terms. So no input is read differently,
// only the common ones faster.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace rhymell::grammar {

// True when `json` was read to its end; false where the library must read it
// (the events handed so far then belong to a reading that is given up).
// Exceptions from the handler's events pass through. The handler must refuse
// (throw or return false) nesting deeper than a few levels, as the grammar
// loader's does: the reader follows the nesting on the C stack.
bool ReadQuickJson(std::string_view json, nlohmann::json_sax<nlohmann::json>& handler);

}  // namespace rhymell::grammar
