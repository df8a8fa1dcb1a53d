/*
 * Decodes, checks, repairs and counts UTF-8, with NextChar as the one decoder of multi-byte
 * sequences. The scanning loops step over ASCII bytes themselves and otherwise advance by the
 * Length it returns, valid or not.
 */
#include "text/Utf8.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace rhymell::text {

// `at` must lie before the end of the text, because U8_NEXT reads its first byte without checking
// the length.
TUtf8Char NextChar(std::string_view text, std::size_t at) {
  // The macros index with int32_t: a window of the longest sequence keeps
  // any text's offsets in range.
  const std::string_view window = text.substr(at, U8_MAX_LENGTH);
  std::int32_t length = 0;
  UChar32 c = 0;
  U8_NEXT(window.data(), length, static_cast<std::int32_t>(window.size()), c);
  if (c < 0) return {0, false, static_cast<std::size_t>(length)};
  return {static_cast<char32_t>(c), true, static_cast<std::size_t>(length)};
}

std::size_t FirstInvalidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const TUtf8Char c = NextChar(text, i);
    if (!c.Valid) return i;
    i += c.Length;
  }
  return std::string_view::npos;
}

std::string WithValidUtf8(std::string_view text) {
  std::size_t bad = FirstInvalidUtf8(text);
  if (bad == std::string_view::npos) return std::string(text);
  std::string out;
  // U+FFFD takes three bytes, so one bad byte grows the text by two.
  out.reserve(text.size() + 2);
  std::size_t done = 0;
  while (bad != std::string_view::npos) {
    out.append(text.substr(done, bad - done)).append("\xEF\xBF\xBD");
    done = bad + NextChar(text, bad).Length;
    const std::size_t next = FirstInvalidUtf8(text.substr(done));
    // The search ran on the rest of the text, so its offset counts from `done`: in a, FF, b, FF
    // the second round has done = 2 and next = 1, giving bad = 3.
    bad = next == std::string_view::npos ? next : done + next;
  }
  return out.append(text.substr(done));
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(codePoint));
  out.append(bytes, static_cast<std::size_t>(length));
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count)
    i += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : NextChar(text, i).Length;
  return count;
}

}  // namespace rhymell::text
