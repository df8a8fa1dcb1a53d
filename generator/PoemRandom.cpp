#include "generator/PoemRandom.h"

#include <utility>

namespace rhymell {

namespace {
constexpr std::int64_t MillisecondsPerDay = 24LL * 60 * 60 * 1000;
}

std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point t) {
  // system_clock counts from midnight UTC and leaves out leap seconds, so the
  // time of day is the count modulo one day (floored, for times before 1970).
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  const auto ofDay = ((ms % MillisecondsPerDay) + MillisecondsPerDay) % MillisecondsPerDay;
  return static_cast<std::uint32_t>(ofDay);
}

std::uint32_t SystemTimeOfDay() { return MillisecondsSinceMidnightUtc(std::chrono::system_clock::now()); }

TPoemRandom::TPoemRandom(TimeOfDayClock clock) : clock_(std::move(clock)) {}

void TPoemRandom::SeedFromClock() { seed_ = clock_(); }

TPoemRandom& PoemRandom() {
  static TPoemRandom random;
  return random;
}

}  // namespace rhymell
