/*
 * Copies text byte by byte and writes control characters as visible escapes. Both public functions
 * share one loop and differ only in whether a backslash is doubled.
 */
#include "cli/TextEscape.h"

#include "text/Utf8.h"

namespace rhymell::cli {

namespace {

std::string Escaped(std::string_view text, bool backslashes) {
  static constexpr char Hex[] = "0123456789abcdef";
  const auto hex = [](std::string& out, unsigned char byte) {
    out.append("\\x").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xF]);
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    // A C1 control (a terminal reads U+009B as CSI): both its bytes.
    if (byte >= 0x80) {
      // The loop moves by bytes, so this also runs on the later bytes of a longer character; those
      // start no valid character and are copied unchanged. The bytes C2 9B decode to U+009B and
      // come out as \xc2\x9b.
      const text::TUtf8Char character = text::NextChar(text, i);
      if (character.Valid && text::IsC1Control(character.CodePoint)) {
        hex(out, byte);
        // Each C1 control takes exactly two bytes in UTF-8, so the second one exists and is
        // consumed here.
        hex(out, static_cast<unsigned char>(text[++i]));
        continue;
      }
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += backslashes ? "\\\\" : "\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          hex(out, byte);
        else
          out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string EscapeControls(std::string_view text) { return Escaped(text, true); }

std::string EscapeControlsInMessage(std::string_view text) { return Escaped(text, false); }

}  // namespace rhymell::cli
