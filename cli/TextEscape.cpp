#include "cli/TextEscape.h"

namespace rhymell::cli {

bool IsC1ControlAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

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
    if (IsC1ControlAt(text, i)) {
      hex(out, byte);
      hex(out, static_cast<unsigned char>(text[++i]));
      continue;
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
