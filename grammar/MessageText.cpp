#include "grammar/MessageText.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace rhymell::grammar {

namespace {
constexpr std::size_t LongestShown = 60;
constexpr std::size_t StartShown = 40;
}  // namespace

std::string Shortened(std::string_view text) {
  if (text.size() <= LongestShown) return std::string(text);
  std::size_t cut = StartShown;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // Back to the start of the character at the cut. U8_SET_CP_START would do
  // it through a function of ICU's library, which the Windows build, taking
  // only ICU's header-only macros, does not link.
  while (cut > 0 && U8_IS_TRAIL(bytes[cut])) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

std::string MemoryText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace rhymell::grammar
