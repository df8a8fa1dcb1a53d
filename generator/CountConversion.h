// Turns the count field's text into a signed 32-bit number.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace rhymell {

class TConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Accepts leading spaces, then either an optional sign with decimal digits in
// the signed 32-bit range, or (unsigned) a hexadecimal form "$", "x", "X",
// "0x" or "0X" with at most eight significant digits, read as a signed 32-bit
// pattern. Nothing may follow the digits. Anything else gives no value.
std::optional<std::int32_t> TryStrToCount(std::string_view text);

// As TryStrToCount, but a text that does not convert throws TConversionError
// "'<text>' is not a valid integer value".
std::int32_t StrToCount(std::string_view text);

}  // namespace rhymell
