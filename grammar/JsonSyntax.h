// What is wrong with a JSON text where a reader stopped, in the words of
// someone who wrote the file by hand: one position and the slip by name. Both
// of rhymell-cli's JSON files (word tables and grammars) word their syntax
// errors here, so that the two say the same thing about the same mistake.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rhymell::grammar {

// "line L, column C: not valid JSON: <what>" (or "...: not valid UTF-8")
// for the error that a JSON reader met at byte `offset` of `text` (an offset
// at or past the end means the text ended too early). Lines and columns
// count from 1, columns in characters. Trailing commas, comments, line breaks
// inside strings and single-quoted strings are named, and reported where
// they are rather than where the reader noticed them. Any character shown is
// written out if it is not printable.
std::string JsonSyntaxMessage(std::string_view text, std::size_t offset);

// The message for a number too large for a double, which JSON allows but no
// reader here can hold; readers do not say where it was.
std::string JsonNumberRangeMessage();

}  // namespace rhymell::grammar
