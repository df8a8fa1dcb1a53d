// The bounds on what a grammar may cost: one memory budget for everything
// the engine holds, one work budget per expansion. A sound grammar stays far
// below both; see docs/grammar.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Very long names and texts are cut for messages: the start, then how long
// the whole is.
std::string Shortened(std::string_view text);

// "256 MiB", or the bytes when less than a MiB.
std::string MemoryText(std::size_t bytes);

}  // namespace rhymell::grammar
