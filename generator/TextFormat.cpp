/*
 * Fills a pattern in one pass from left to right, copying the literal text before each slot and
 * then the next argument, and throws once the two disagree.
 */
#include "generator/TextFormat.h"

#include <stdexcept>

namespace rhymell {

namespace format_detail {

void ThrowMismatch(std::string_view pattern, std::string_view what) {
  throw std::invalid_argument("format \"" + std::string(pattern) + "\": " + std::string(what));
}

}  // namespace format_detail

void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<TFormatArg> args) {
  auto next = args.begin();
  std::size_t literalStart = 0;
  for (std::size_t at; (at = format_detail::FindSlot(pattern, literalStart)) != std::string_view::npos;) {
    out.append(pattern, literalStart, at - literalStart);
    // A throw here or below leaves in out whatever was appended before it.
    if (next == args.end()) format_detail::ThrowMismatch(pattern, "more placeholders than arguments");
    if (pattern[at + 1] == 's') {
      if (next->IsNumber()) format_detail::ThrowMismatch(pattern, "%s given a number");
      out.append(next->Text());
    } else {
      if (!next->IsNumber()) format_detail::ThrowMismatch(pattern, "%d given a text");
      char digits[format_detail::MaxNumberLength];
      out.append(digits, format_detail::Put(digits, next->Number()));
    }
    ++next;
    // Steps over the slot's two characters: in "[ %d ]" the slot is at 2, so the tail " ]" starts
    // at 4. Only pattern is scanned, so a "%s" inside an argument stays text.
    literalStart = at + 2;
  }
  if (next != args.end()) format_detail::ThrowMismatch(pattern, "more arguments than placeholders");
  out.append(pattern, literalStart, std::string_view::npos);
}

std::string Format(std::string_view pattern, std::initializer_list<TFormatArg> args) {
  std::string out;
  AppendFormat(out, pattern, args);
  return out;
}

}  // namespace rhymell
