/*
 * Does schoolbook arithmetic on limbs in base 10^9, which lets decimal text come straight from the
 * limbs. Results are trimmed, so zero is the empty vector and equal values have equal limbs; a
 * result over MaxLimbs becomes saturated and stays so, except when multiplied by zero.
 */
#include "generator/BigCount.h"

#include <algorithm>

namespace rhymell {

TBigCount::TBigCount(std::uint64_t value) {
  for (; value > 0; value /= Base) limbs_.push_back(static_cast<std::uint32_t>(value % Base));
}

void TBigCount::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void TBigCount::Saturate() {
  limbs_.clear();
  saturated_ = true;
}

TBigCount& TBigCount::operator+=(const TBigCount& other) {
  if (saturated_ || other.saturated_) {
    Saturate();
    return *this;
  }
  limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    // At most 999999999 * 2 + 1 = 1999999999, which fits 32 bits and carries no more than 1.
    const std::uint32_t sum = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
    carry = sum >= Base ? 1 : 0;
    limbs_[i] = sum - carry * Base;
  }
  Trim();
  if (limbs_.size() > MaxLimbs) Saturate();
  return *this;
}

TBigCount& TBigCount::operator*=(const TBigCount& other) {
  // Tested first, so zero times a saturated count is zero.
  if (IsZero() || other.IsZero()) {
    *this = TBigCount();
    return *this;
  }
  // The product has at least as many limbs as both factors together, less one.
  if (saturated_ || other.saturated_ || limbs_.size() + other.limbs_.size() - 1 > MaxLimbs) {
    Saturate();
    return *this;
  }
  std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
      // At most 10^18 - 1, so 64 bits hold it.
      const std::uint64_t t = std::uint64_t{limbs_[i]} * other.limbs_[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(t % Base);
      carry = t / Base;
    }
    product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  limbs_ = std::move(product);
  Trim();
  // The product can have one limb more than the estimate above.
  if (limbs_.size() > MaxLimbs) Saturate();
  return *this;
}

std::string TBigCount::ToString() const {
  if (saturated_) return "at least 10^" + std::to_string(MaxDigits);
  if (limbs_.empty()) return "0";
  std::string text = std::to_string(limbs_.back());
  for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs_[i]);
    // Inner limbs need their leading zeros: {5, 1} reads 1000000005.
    text.append(9 - limb.size(), '0').append(limb);
  }
  return text;
}

}  // namespace rhymell
