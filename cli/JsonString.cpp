/*
 * Writes text as JSON string literals and repairs text that is not valid UTF-8. Both public
 * functions step through ASCII bytewise and ask SequenceLength about the rest; on its 0
 * AppendJsonString throws, while WithValidUtf8 puts in a replacement. Text that has passed through
 * WithValidUtf8 therefore cannot make AppendJsonString throw TJsonTextError.
 */
#include "cli/JsonString.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace rhymell::cli {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not one: ICU's
// well-formed UTF-8, which is RFC 3629's (no overlong forms, no surrogates,
// nothing past U+10FFFF).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  // Four bytes are the longest UTF-8 sequence, and the cut keeps ICU inside the text when a
  // sequence breaks off at its end.
  const std::string_view sequence = text.substr(at, 4);
  std::int32_t length = 0;
  UChar32 character = 0;
  U8_NEXT(sequence.data(), length, static_cast<std::int32_t>(sequence.size()), character);
  return character < 0 ? 0 : static_cast<std::size_t>(length);
}

void AppendEscape(std::string& out, unsigned char byte) {
  static constexpr char Hex[] = "0123456789abcdef";
  switch (byte) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      out.append("\\u00").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xF]);
  }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.push_back('"');
  // Runs of bytes that need no escape are appended whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = SequenceLength(text, i);
      if (length == 0) {
        // Takes back the opening quote and any runs already appended.
        out.resize(start);
        throw TJsonTextError("not valid UTF-8 at byte " + std::to_string(i));
      }
      i += length;
    } else if (byte < 0x20 || byte == '"' || byte == '\\') {
      out.append(text.substr(run, i - run));
      AppendEscape(out, byte);
      // The next run starts after the escaped byte, which must not be copied a second time.
      run = ++i;
    } else {
      ++i;
    }
  }
  out.append(text.substr(run));
  out.push_back('"');
}

std::string WithValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Moving on by one byte gives each bad byte its own mark: a lone E2 82 becomes two.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace rhymell::cli
