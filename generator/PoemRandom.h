// The program's one pseudo-random source: a 32-bit linear congruential
// generator whose exact arithmetic makes every seed reproduce the same poems.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace rhymell {

// Reads the time of day as milliseconds since the last midnight UTC.
using TimeOfDayClock = std::function<std::uint32_t()>;

// Milliseconds since the midnight UTC before t: 0 to 86399999. The date, the
// local time zone and daylight-saving time play no part.
std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point t);

// The system's real-time clock, read in UTC.
std::uint32_t SystemTimeOfDay();

class TPoemRandom {
 public:
  explicit TPoemRandom(TimeOfDayClock clock = SystemTimeOfDay);

  // Replaces the seed with the clock's reading.
  void SeedFromClock();

  // Advances the seed by one step and scales the new state into 0..n-1.
  int DrawIndex(int n) noexcept {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * seed_) >> 32);
  }

  std::uint32_t Seed() const noexcept { return seed_; }
  // Sets the state directly, to reproduce a run from a known seed.
  void SetSeed(std::uint32_t seed) noexcept { seed_ = seed; }

 private:
  TimeOfDayClock clock_;
  std::uint32_t seed_ = 0;
};

// The source the window draws from, seeded from the system clock.
TPoemRandom& PoemRandom();

}  // namespace rhymell
