// A time-of-day clock that reads what the test sets, so that every run seeded
// from it repeats. Copies share the reading: a test can move the clock on
// after handing it to a random source.
#pragma once

#include <cstdint>
#include <memory>

#include "generator/PoemRandom.h"

namespace rhymell::testing {

class TFixedClock {
 public:
  explicit TFixedClock(std::uint32_t reading) : reading_(std::make_shared<std::uint32_t>(reading)) {}

  std::uint32_t operator()() const { return *reading_; }
  void Set(std::uint32_t reading) { *reading_ = reading; }

 private:
  std::shared_ptr<std::uint32_t> reading_;
};

// A random source on a fixed clock, already seeded from it: its first draw
// is the first draw of a run started at that reading.
inline TPoemRandom SeededRandom(std::uint32_t reading) {
  TPoemRandom random{TFixedClock(reading)};
  random.SeedFromClock();
  return random;
}

}  // namespace rhymell::testing
