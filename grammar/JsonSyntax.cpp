#include "grammar/JsonSyntax.h"

#include <algorithm>
#include <cstdio>

#include "text/Utf8.h"

namespace rhymell::grammar {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const text::TUtf8Char character = text::NextChar(text, at);
  return character.Valid ? character.Length : 0;
}

// Where `offset` lies, as editors count: lines and columns (characters) from 1.
std::string Position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// One character as a message shows it: printable ASCII and UTF-8 as they are,
// a C1 control or a line or paragraph separator as U+XXXX and any other byte
// as \xHH, so that none reaches the terminal.
std::string Shown(std::string_view text, std::size_t at) {
  static constexpr char Hex[] = "0123456789abcdef";
  // Appended rather than "'" + text: g++ 12 at -O3 warns falsely (-Wrestrict)
  // about the insert that operator+ makes of the latter.
  const auto quoted = [](std::string_view shown) { return std::string("'").append(shown).append("'"); };
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 0x20 && byte < 0x7F) return quoted(text.substr(at, 1));
  const std::size_t length = byte >= 0x80 ? SequenceLength(text, at) : 0;
  const std::string_view character = text.substr(at, length);
  const char32_t c = length > 0 ? text::NextChar(text, at).CodePoint : 0;
  if (length > 0 && (text::IsC1Control(c) || text::IsLineSeparator(c))) {
    char code[8];
    std::snprintf(code, sizeof code, "U+%04x", static_cast<unsigned>(c));
    return code;
  }
  if (length > 0) return quoted(character);
  return std::string("'\\x") + Hex[byte >> 4] + Hex[byte & 0xF] + "'";
}

// The state of the text just before `offset`: inside a string or not, and
// the first byte that is not UTF-8.
struct TScan {
  bool InString = false;
  std::size_t StringStart = 0;
  std::size_t BadUtf8 = std::string_view::npos;
};

TScan ScanTo(std::string_view text, std::size_t offset) {
  TScan scan;
  bool escaped = false;
  for (std::size_t i = 0; i < offset && i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      scan.BadUtf8 = i;
      return scan;
    }
    if (escaped) {
      escaped = false;
    } else if (scan.InString && text[i] == '\\') {
      escaped = true;
    } else if (text[i] == '"') {
      scan.InString = !scan.InString;
      scan.StringStart = i;
    }
    i += length;
  }
  return scan;
}

// What a reader that stopped at `offset`, outside a string, most likely met.
std::string SlipOutsideString(std::string_view text, std::size_t offset, std::size_t& at) {
  if (offset >= text.size()) return "the text ends before the document does";
  const char c = text[offset];
  if (c == '}' || c == ']') {
    std::size_t before = offset;
    while (before > 0 && IsSpace(text[before - 1])) --before;
    if (before > 0 && text[before - 1] == ',') {
      at = before - 1;
      return std::string("a comma after the last ") + (c == '}' ? "member" : "item") + ", which JSON does not allow";
    }
  }
  if (c == '/' && offset + 1 < text.size() && (text[offset + 1] == '/' || text[offset + 1] == '*'))
    return "a comment, which JSON does not allow";
  if (c == '\'') return "a string in single quotes; JSON strings take double quotes";
  return "unexpected " + Shown(text, offset);
}

// "\\uD800" to "\\uDFFF": half of a pair.
bool IsSurrogateEscape(std::string_view text) {
  if (text.size() < 6 || text[1] != 'u') return false;
  const char a = static_cast<char>(text[2] | 0x20), b = static_cast<char>(text[3] | 0x20);
  return a == 'd' && b >= '8' && b <= 'f' && (b <= '9' || b >= 'a');
}

std::string SlipInString(std::string_view text, std::size_t offset, const TScan& scan, std::size_t& at) {
  if (offset >= text.size()) {
    at = scan.StringStart;
    return "a string that is never closed";
  }
  const char c = text[offset];
  if (c == '\n' || c == '\r') return "a line break inside a string; write it as \\n";
  if (static_cast<unsigned char>(c) < 0x20) return "a control character inside a string; write it as \\u00XX";
  // The reader stops inside an escape it does not know (\x, \u12), or
  // after the escape of half a UTF-16 pair that has no other half.
  std::size_t backslash = offset;
  while (backslash > scan.StringStart && text[backslash] != '\\') --backslash;
  at = backslash;
  if (backslash >= scan.StringStart + 6 && !IsSurrogateEscape(text.substr(backslash)) &&
      IsSurrogateEscape(text.substr(backslash - 6)))
    at = backslash -= 6;  // a high half followed by an escape that is no low half
  if (IsSurrogateEscape(text.substr(backslash)))
    return "a \\u escape of half a UTF-16 surrogate pair without its other half, which stands for no character";
  return "an escape that JSON does not have; a backslash is written \\\\";
}

}  // namespace

std::string JsonSyntaxMessage(std::string_view text, std::size_t offset) {
  const TScan scan = ScanTo(text, std::min(text.size(), offset + 1));
  if (scan.BadUtf8 != std::string_view::npos) return Position(text, scan.BadUtf8) + ": not valid UTF-8";
  std::size_t at = offset;
  // The reader takes a NUL for the end of the text; JSON has no place for one.
  if (offset < text.size() && text[offset] == '\0')
    return Position(text, at) + ": not valid JSON: a NUL byte, which JSON text cannot hold";
  const TScan before = ScanTo(text, offset);
  const std::string what =
      before.InString ? SlipInString(text, offset, before, at) : SlipOutsideString(text, offset, at);
  return Position(text, at) + ": not valid JSON: " + what;
}

std::string JsonNumberRangeMessage() { return "not valid JSON: a number too large to hold"; }

}  // namespace rhymell::grammar
