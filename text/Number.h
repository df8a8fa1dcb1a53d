// Whole numbers read from text one way, on std::from_chars: digits of one
// base only, no sign, space or prefix (each caller takes off the forms it
// allows before).
#pragma once

#include <cstdint>
#include <string_view>

namespace rhymell::text {

struct TWholeNumber {
  bool IsNumber = false;  // the text is digits of the base, and only those
  bool TooLarge = false;  // ... but more than a 64-bit value holds
  std::uint64_t Value = 0;
};

TWholeNumber ReadWholeNumber(std::string_view digits, int base = 10);

}  // namespace rhymell::text
