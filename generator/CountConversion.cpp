/*
 * Turns text into a 32-bit count, choosing hexadecimal or decimal by the prefix left after leading
 * spaces. TryStrToCount reports refused text as an empty optional, which StrToCount turns into a
 * TConversionError built from the text.
 */
#include "generator/CountConversion.h"

#include <charconv>
#include <string>

#include "generator/TextFormat.h"
#include "strings/Strings.h"
#include "text/Number.h"

namespace rhymell {

namespace {

// Up to eight significant hexadecimal digits, read as the bits of a 32-bit
// value (so "$FFFFFFFF" is -1); leading zeros do not count.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  const text::TWholeNumber number = text::ReadWholeNumber(digits, 16);
  if (!number.IsNumber || number.TooLarge || number.Value > UINT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number.Value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const text::TWholeNumber number = text::ReadWholeNumber(text);
  // -2147483648 fits, its magnitude does not.
  if (!number.IsNumber || number.TooLarge || number.Value > 2147483648ULL) return std::nullopt;
  // Sixty-four bits leave room to negate 2147483648 and to tell it from its negative.
  const auto magnitude = static_cast<std::int64_t>(number.Value);
  const std::int64_t value = negative ? -magnitude : magnitude;
  // 2147483648 without a minus passes the check above and is refused here.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> TryStrToCount(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);

  // A prefix counts only as the very first characters, so a sign before it sends the text to
  // ParseDecimal. "$10", "x10" and "0x10" all give 16.
  if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return ParseHex(text.substr(1));
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

std::int32_t StrToCount(std::string_view text) {
  if (const auto value = TryStrToCount(text)) return *value;
  throw TConversionError(Format(strings::SInvalidInteger, {text}));
}

}  // namespace rhymell
