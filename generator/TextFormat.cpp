#include "generator/TextFormat.h"

#include <charconv>
#include <stdexcept>

namespace rhymell {

namespace {

[[noreturn]] void ThrowMismatch(std::string_view pattern, std::string_view what) {
  throw std::invalid_argument("format \"" + std::string(pattern) + "\": " + std::string(what));
}

}  // namespace

void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<TFormatArg> args) {
  auto next = args.begin();
  std::size_t literalStart = 0;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '%' || (pattern[i + 1] != 's' && pattern[i + 1] != 'd')) continue;
    out.append(pattern, literalStart, i - literalStart);
    if (next == args.end()) ThrowMismatch(pattern, "more placeholders than arguments");
    if (pattern[i + 1] == 's') {
      if (next->IsNumber()) ThrowMismatch(pattern, "%s given a number");
      out.append(next->Text());
    } else {
      if (!next->IsNumber()) ThrowMismatch(pattern, "%d given a text");
      char digits[16];
      const auto result = std::to_chars(digits, digits + sizeof digits, next->Number());
      out.append(digits, result.ptr);
    }
    ++next;
    ++i;
    literalStart = i + 1;
  }
  if (next != args.end()) ThrowMismatch(pattern, "more arguments than placeholders");
  out.append(pattern, literalStart, std::string_view::npos);
}

std::string Format(std::string_view pattern, std::initializer_list<TFormatArg> args) {
  std::string out;
  AppendFormat(out, pattern, args);
  return out;
}

}  // namespace rhymell
