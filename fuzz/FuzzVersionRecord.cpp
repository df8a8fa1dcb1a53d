// libFuzzer target for the version-record parser: any bytes at all, as a
// damaged or hostile program file could hold them in its ".verinfo" section.
// Besides crashes and sanitizer findings it checks three properties:
//   - a rejection is always the one fixed message;
//   - a record that parses is stored in exactly one way, so writing it back
//     gives the same bytes;
//   - every key of the first block finds a value that is a NUL-free prefix of
//     its first stored occurrence.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "verinfo/VersionRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  rhymell::TVersionRecord record;
  try {
    record = rhymell::ParseVersionRecord(bytes);
  } catch (const rhymell::TNoVersionInfoError& error) {
    if (std::strcmp(error.what(), rhymell::NoVersionInfoText) != 0 || error.Detail().empty()) std::abort();
    return 0;
  }

  const auto written = rhymell::SerializeVersionRecord(record);
  if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) std::abort();

  if (!record.Blocks.empty()) {
    const auto& block = record.Blocks.front();
    for (const auto& entry : block.Entries) {
      const std::string_view value = rhymell::FindValue(block, entry.Key);
      if (value.find('\0') != std::string_view::npos) std::abort();
      // The first entry with an equal key (in any case) is the one found.
      const auto first = std::find_if(block.Entries.begin(), block.Entries.end(), [&](const auto& other) {
        return other.Key.size() == entry.Key.size() &&
               std::equal(other.Key.begin(), other.Key.end(), entry.Key.begin(), [](char a, char b) {
                 const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
                 return lower(a) == lower(b);
               });
      });
      if (std::string_view(first->Value).substr(0, value.size()) != value) std::abort();
    }
  }
  return 0;
}
