#include "grammar/Budgets.h"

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

std::string MemoryText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string MemoryBudgetText(std::size_t bytes) {
  return "the memory budget of " + MemoryText(bytes) + " (--max-memory)";
}

std::string WorkBudgetText(std::uint64_t work) {
  return "the work budget of " + std::to_string(work) + " steps (--max-work)";
}

void TMemoryMeter::Charge(std::size_t bytes) {
  if (bytes > budget_ || held_ > budget_ - bytes) throw TBudgetError(MemoryBudgetText(budget_) + " ran out");
  held_ += bytes;
}

void TWorkMeter::Spend(std::uint64_t work) {
  done_ += work;
  if (done_ > budget_ || done_ < work) throw TBudgetError(WorkBudgetText(budget_) + " ran out");
}

}  // namespace rhymell::grammar
