#include "verinfo/ResourceScript.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace rhymell {

namespace {

// A quoted string of the resource language: a quote is doubled, a backslash
// starts an escape, and a control character is written as a three-digit
// octal escape (a hexadecimal one would swallow a following digit or letter).
// `what` names the text in an error.
std::string Quoted(std::string_view text, const std::string& what) {
  if (!text::IsValidUtf8(text)) throw std::invalid_argument(what + " is not UTF-8");
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      quoted += "\"\"";
    } else if (c == '\\') {
      quoted += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Numbers(const TVersionNumber& version) {
  return std::to_string(version[0]) + "," + std::to_string(version[1]) + "," + std::to_string(version[2]) + "," +
         std::to_string(version[3]);
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

std::string StringTables(const TVersionRecord& record) {
  std::string script = "  BLOCK \"StringFileInfo\"\n  BEGIN\n";
  for (const TLanguageBlock& block : record.Blocks) {
    script += "    BLOCK " + Quoted(block.Key, "the block key '" + block.Key + "'") + "\n    BEGIN\n";
    for (const TVersionEntry& entry : block.Entries) {
      const std::string_view value(entry.Value.data(), std::min(entry.Value.find('\0'), entry.Value.size()));
      script += "      VALUE " + Quoted(entry.Key, "the key '" + entry.Key + "'") + ", " +
                Quoted(value, "the value of '" + entry.Key + "'") + "\n";
    }
    script += "    END\n";
  }
  return script + "  END\n";
}

std::string TranslationList(const TVersionRecord& record) {
  std::string script = "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\"";
  for (const TTranslation& translation : record.Translations)
    script += ", " + Hex(translation.Language) + ", " + std::to_string(translation.CodePage);
  return script + "\n  END\n";
}

}  // namespace

std::string VersionResourceScript(const TVersionRecord& record) {
  // 1 is the resource id of a version record; 0x40004 is 32-bit Windows NT.
  std::string script =
      "// Written by rhymell-verinfo-pack from the program's record description; do not edit.\n"
      "#pragma code_page(65001)\n"
      "1 VERSIONINFO\n";
  script += "FILEVERSION " + Numbers(record.FileVersion) + "\n";
  script += "PRODUCTVERSION " + Numbers(record.ProductVersion) + "\n";
  script += "FILEFLAGSMASK 0x3F\nFILEFLAGS " + Hex(record.Flags) + "\nFILEOS 0x40004\n";
  script += "FILETYPE " + Hex(record.FileType) + "\nFILESUBTYPE 0x0\nBEGIN\n";
  script += StringTables(record);
  if (!record.Translations.empty()) script += TranslationList(record);
  return script + "END\n";
}

}  // namespace rhymell
