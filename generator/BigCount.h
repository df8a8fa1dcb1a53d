// A whole number of any size, for counting the texts a poem title or a
// grammar can make: these counts pass 2^64 as soon as a grammar nests a few
// choices. Only what counting needs: adding, multiplying, decimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rhymell {

class TBigCount {
 public:
  // A count past this many decimal digits is not worked out: it is only
  // known to be larger (Saturated), so that a hostile grammar cannot make
  // the multiplications take hours.
  static constexpr std::size_t MaxDigits = 9 * 4096;

  TBigCount(std::uint64_t value = 0);

  TBigCount& operator+=(const TBigCount& other);
  TBigCount& operator*=(const TBigCount& other);
  friend TBigCount operator+(TBigCount a, const TBigCount& b) { return a += b; }
  friend TBigCount operator*(TBigCount a, const TBigCount& b) { return a *= b; }
  bool operator==(const TBigCount& other) const = default;

  bool IsZero() const { return limbs_.empty() && !saturated_; }
  // Larger than 10^MaxDigits: the value is not known.
  bool Saturated() const { return saturated_; }
  // The nine-digit limbs it holds, for what arithmetic on it costs (work and memory).
  std::size_t Limbs() const { return limbs_.size(); }
  // Decimal digits; "at least 10^36864" when saturated.
  std::string ToString() const;

 private:
  static constexpr std::uint32_t Base = 1'000'000'000;  // nine decimal digits a limb
  static constexpr std::size_t MaxLimbs = MaxDigits / 9;

  void Trim();
  void Saturate();

  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
  bool saturated_ = false;
};

}  // namespace rhymell
