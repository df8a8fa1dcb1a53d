// The bounds on what a grammar may cost: one memory budget for everything
// the engine holds, one work budget per expansion. A sound grammar stays far
// below both; see docs/grammar.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "grammar/MessageText.h"

namespace rhymell::grammar {

struct TBudgets {
  // The loaded grammar, the texts that actions hold, the expansion in
  // progress and its stacks, in bytes as allocated (close to what the
  // process takes for them).
  std::size_t MemoryBytes = std::size_t{256} << 20;
  // Per expansion: one unit for each symbol expanded and each action run,
  // and one for every 64 bytes a modifier reads and writes.
  std::uint64_t Work = 10'000'000;
};

// The heap bytes a string of this capacity takes (nothing while it fits in
// the string itself), with the allocator's own overhead.
inline std::size_t HeapBytes(std::size_t capacity) { return capacity > 15 ? capacity + 1 + 16 : 0; }

// "the memory budget of 256 MiB (--max-memory)", "the work budget of
// 10000000 steps (--max-work)": how every message names a budget.
std::string MemoryBudgetText(std::size_t bytes);
std::string WorkBudgetText(std::uint64_t work);

// A budget that ran out in a tool that reads the grammar without expanding
// it (its analysis, the count of its outputs, a trace); what() names the
// budget, and where the tool was when it can say.
class TBudgetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a tool holds beside the grammar, counted against the same memory
// budget as the grammar itself, so that each tool stays as bounded as a run.
class TMemoryMeter {
 public:
  TMemoryMeter(std::size_t budget, std::size_t held) : budget_(budget), held_(held) {}
  // Throws TBudgetError when `bytes` more would pass the budget.
  void Charge(std::size_t bytes);
  void Release(std::size_t bytes) { held_ -= bytes < held_ ? bytes : held_; }
  std::size_t Budget() const { return budget_; }
  std::size_t Held() const { return held_; }

 private:
  std::size_t budget_;
  std::size_t held_;
};

// The work a tool does outside an expansion (big-number arithmetic above
// all), counted against the work budget.
class TWorkMeter {
 public:
  explicit TWorkMeter(std::uint64_t budget) : budget_(budget) {}
  // Throws TBudgetError once the work done passes the budget.
  void Spend(std::uint64_t work);

 private:
  std::uint64_t budget_;
  std::uint64_t done_ = 0;
};

}  // namespace rhymell::grammar
