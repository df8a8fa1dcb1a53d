#include "cli/TextEscape.h"

namespace rhymell::cli {

namespace {

std::string Escaped(std::string_view text, bool backslashes) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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
          out.append("\\x").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xF]);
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
