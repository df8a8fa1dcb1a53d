// UTF-8 read and written one way across the program, on ICU's header-only
// macros (unicode/utf8.h): well-formed means RFC 3629's UTF-8 (no overlong
// forms, no surrogates, nothing past U+10FFFF), and an ill-formed sequence
// is one error as long as its maximal valid prefix, as Unicode recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rhymell::text {

// One character read from UTF-8 at a place: its code point, or Valid false
// for an ill-formed sequence; Length is how many bytes it took (at least 1).
struct TUtf8Char {
  char32_t CodePoint = 0;
  bool Valid = false;
  std::size_t Length = 1;
};

TUtf8Char NextChar(std::string_view text, std::size_t at);

// The offset of the first byte that does not begin a well-formed sequence,
// or npos.
std::size_t FirstInvalidUtf8(std::string_view text);
inline bool IsValidUtf8(std::string_view text) { return FirstInvalidUtf8(text) == std::string_view::npos; }

// `text` with each ill-formed sequence replaced by one U+FFFD: the one rule
// for text from outside that must still be written as UTF-8 (JSON above all).
std::string WithValidUtf8(std::string_view text);

// Appends `codePoint` (a scalar value: no surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// How many characters `text` holds, counting each ill-formed sequence as one.
std::size_t CharacterCount(std::string_view text);

// Characters that would break or rewrite a line on a terminal beside the C0
// controls: the C1 controls (U+0080..U+009F) and the line and paragraph
// separators (U+2028, U+2029).
inline bool IsC1Control(char32_t c) { return c >= 0x80 && c <= 0x9F; }
inline bool IsLineSeparator(char32_t c) { return c == 0x2028 || c == 0x2029; }

}  // namespace rhymell::text
