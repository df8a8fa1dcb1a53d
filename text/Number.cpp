/*
 * Reads a whole text as one unsigned number and reports overflow apart from malformed input.
 */
#include "text/Number.h"

#include <charconv>
#include <system_error>

namespace rhymell::text {

TWholeNumber ReadWholeNumber(std::string_view digits, int base) {
  std::uint64_t value = 0;
  const char* const last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), last, value, base);
  if (digits.empty() || end != last) return {};
  // from_chars passes over all the digits even on overflow, so 99999999999999999999 gets here,
  // while 12x has already returned.
  if (error == std::errc::result_out_of_range) return {true, true, 0};
  return {true, false, value};
}

}  // namespace rhymell::text
