/*
 * Keeps the running totals of both meters and throws TBudgetError, worded by the shared budget
 * texts, when one passes its limit.
 */
#include "grammar/Budgets.h"

#include <cstdint>

namespace rhymell::grammar {

std::string MemoryBudgetText(std::size_t bytes) {
  return "the memory budget of " + MemoryText(bytes) + " (--max-memory)";
}

std::string WorkBudgetText(std::uint64_t work) {
  return "the work budget of " + std::to_string(work) + " steps (--max-work)";
}

void TMemoryMeter::Charge(std::size_t bytes) {
  // Subtracting avoids overflow in the sum; a refused charge leaves held_ unchanged.
  if (bytes > budget_ || held_ > budget_ - bytes) throw TBudgetError(MemoryBudgetText(budget_) + " ran out");
  held_ += bytes;
}

void TWorkMeter::Spend(std::uint64_t work) {
  done_ += work;
  // A total below its addend has wrapped around, so it counts as spent too.
  if (done_ > budget_ || done_ < work) throw TBudgetError(WorkBudgetText(budget_) + " ran out");
}

}  // namespace rhymell::grammar
