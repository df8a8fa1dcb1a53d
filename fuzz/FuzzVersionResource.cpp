// libFuzzer target for the walk over a Windows version resource (the bytes
// GetFileVersionInfoW hands over, which come from any file the user names).
// Besides crashes and sanitizer findings it checks that a rejection is always
// the one fixed message with a reason, and that every value found holds no
// NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "verinfo/VersionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto table = rhymell::FirstStringTable(std::span<const std::uint8_t>(data, size));
    if (!table) return 0;
    for (const auto& entry : table->Entries)
      if (entry.Value.find('\0') != std::string::npos) std::abort();
  } catch (const rhymell::TNoVersionInfoError& error) {
    if (std::strcmp(error.what(), rhymell::NoVersionInfoText) != 0 || error.Detail().empty()) std::abort();
  }
  return 0;
}
