// rhymell-upper-case-table OUTPUT
// Writes the rows of UpperCaseTable.cpp's table from this machine's ICU: every
// UTF-16 unit from U+0080 whose upper case (UpperCaseIcu.cpp) is not the unit
// itself, with that upper case in UTF-8. ASCII is upper-cased by the modifier
// itself. Every build compiles the table in (a cross build runs the host
// build's tool), so that the programs capitalize as ICU does without loading
// it.
#include <unicode/uversion.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "grammar/UpperCaseIcu.h"
#include "text/Utf8.h"

namespace {

std::string Utf8(char16_t unit) {
  std::string text;
  rhymell::text::AppendUtf8(text, unit);
  return text;
}

// Octal escapes: always three digits, so that no following character is
// taken into them.
std::string Literal(const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
    literal += escape;
  }
  return literal + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: rhymell-upper-case-table OUTPUT\n");
    return 2;
  }
  std::string rows = "// Written by rhymell-upper-case-table from ICU " U_ICU_VERSION "; do not edit.\n";
  for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;  // surrogates have no case
    const auto unit = static_cast<char16_t>(cp);
    std::string upper;
    if (!rhymell::grammar::IcuUpperCase(unit, upper) || upper == Utf8(unit)) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(cp));
    rows += std::string("{") + hex + ", " + Literal(upper) + "},\n";
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << rows;
  out.close();
  if (!out) {
    std::fprintf(stderr, "rhymell-upper-case-table: %s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
