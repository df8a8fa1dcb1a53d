// "%s" and "%d" substitution, the only format features the program's
// patterns use.
//
// Two ways in: `Format` reads its pattern at every call, for texts written
// now and then (a translated message, the product header). `TPattern` splits
// a pattern once, into literal pieces and typed slots, and checks it against
// its argument types then, for the lines written thousands of times a run.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace rhymell {

class TFormatArg {
 public:
  TFormatArg(std::string_view text) : text_(text), isNumber_(false) {}
  TFormatArg(const char* text) : text_(text), isNumber_(false) {}
  TFormatArg(const std::string& text) : text_(text), isNumber_(false) {}
  TFormatArg(int number) : number_(number), isNumber_(true) {}

  bool IsNumber() const noexcept { return isNumber_; }
  std::string_view Text() const noexcept { return text_; }
  int Number() const noexcept { return number_; }

 private:
  std::string_view text_;
  int number_ = 0;
  bool isNumber_;
};

// Appends pattern to out with each "%s" replaced by the next argument's text
// and each "%d" by the next argument's number in plain decimal. Any other
// character, a lone "%" included, is copied as it is. Throws
// std::invalid_argument when the arguments do not fit the pattern.
void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<TFormatArg> args);

std::string Format(std::string_view pattern, std::initializer_list<TFormatArg> args);

namespace format_detail {
template <std::size_t Size>
inline void Move(char* to, const char* from) noexcept {
  char bytes[Size];
  std::memcpy(bytes, from, Size);  // a fixed size: compiled as one load and one store
  std::memcpy(to, bytes, Size);
}
}  // namespace format_detail

// Copies text to `to` and returns the end of the copy. The pieces, words and
// lines of a poem are short, and a call to memcpy with a size it must look at
// costs more than such a copy: up to 64 bytes are copied here in moves of
// fixed size that may overlap.
inline char* CopyShort(char* to, std::string_view text) noexcept {
  using format_detail::Move;
  const char* from = text.data();
  const std::size_t size = text.size();
  if (size <= 16) {  // most words and pieces
    if (size >= 8) {
      Move<8>(to, from);
      Move<8>(to + size - 8, from + size - 8);
    } else if (size >= 4) {
      Move<4>(to, from);
      Move<4>(to + size - 4, from + size - 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  } else if (size <= 32) {
    Move<16>(to, from);
    Move<16>(to + size - 16, from + size - 16);
  } else if (size <= 64) {
    Move<32>(to, from);
    Move<32>(to + size - 32, from + size - 32);
  } else {
    std::memcpy(to, from, size);
  }
  return to + size;
}

// A number already written in decimal, for a "%d" slot of a TPattern.
struct TDecimal {
  std::string_view Digits;
};

// Counts up in decimal text, from a positive number: the next number costs a
// carry through its trailing nines rather than a conversion of the whole.
class TDecimalCounter {
 public:
  explicit TDecimalCounter(int first) noexcept {
    char text[Room];
    const auto length = static_cast<std::size_t>(std::to_chars(text, text + Room, first).ptr - text);
    // Right-aligned after zeros, so that a carry out of the first digit
    // finds a digit to raise before it.
    begin_ = Room - length;
    std::memcpy(digits_.data() + begin_, text, length);
  }

  TDecimal Text() const noexcept { return TDecimal{std::string_view(digits_.data() + begin_, Room - begin_)}; }

  // The caller stays below the largest int, whose ten digits fill the room.
  void Increment() noexcept {
    std::size_t at = Room - 1;
    while (digits_[at] == '9') digits_[at--] = '0';
    if (at < begin_) begin_ = at;
    ++digits_[at];
  }

 private:
  static constexpr std::size_t Room = 10;
  std::array<char, Room> digits_{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  std::size_t begin_ = 0;  // the first digit
};

namespace format_detail {

// Where the next "%s" or "%d" of pattern starts, from `from` on; npos if none.
constexpr std::size_t FindSlot(std::string_view pattern, std::size_t from) noexcept {
  for (std::size_t i = from; i + 1 < pattern.size(); ++i)
    if (pattern[i] == '%' && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) return i;
  return std::string_view::npos;
}

// The message names the pattern and what did not fit, e.g.
// format "[ %d ]": %d given a text.
[[noreturn]] void ThrowMismatch(std::string_view pattern, std::string_view what);

template <class TArg>
inline constexpr char SlotLetter = std::is_same_v<TArg, int> || std::is_same_v<TArg, TDecimal> ? 'd' : 's';

// "-2147483648", the longest an int is written.
inline constexpr std::size_t MaxNumberLength = 11;

inline char* Put(char* out, std::string_view text) noexcept { return CopyShort(out, text); }
inline char* Put(char* out, int number) noexcept { return std::to_chars(out, out + MaxNumberLength, number).ptr; }
inline char* Put(char* out, TDecimal number) noexcept { return CopyShort(out, number.Digits); }

constexpr std::size_t MostLength(std::string_view text) noexcept { return text.size(); }
constexpr std::size_t MostLength(int) noexcept { return MaxNumberLength; }
constexpr std::size_t MostLength(TDecimal number) noexcept { return number.Digits.size(); }

}  // namespace format_detail

// A pattern split once into literal pieces and typed slots: each TArgs is
// std::string_view for a "%s", int or TDecimal for a "%d", in the pattern's
// order.
// The constructor refuses a pattern whose slots differ from TArgs with the
// same std::invalid_argument as Format; a constexpr TPattern is therefore
// checked by the compiler, and one made from a translation at run time is
// checked once, before any line is written with it. Writing then copies
// pieces and arguments with no scan and no temporary string.
template <class... TArgs>
class TPattern {
  static_assert(((std::is_same_v<TArgs, std::string_view> || std::is_same_v<TArgs, int> ||
                  std::is_same_v<TArgs, TDecimal>)&&...),
                "a slot takes std::string_view (%s), or int or TDecimal (%d)");

 public:
  static constexpr std::size_t Slots = sizeof...(TArgs);

  constexpr explicit TPattern(std::string_view pattern) {
    constexpr std::array<char, Slots> letters{format_detail::SlotLetter<TArgs>...};
    std::size_t start = 0;
    for (std::size_t slot = 0;; ++slot) {
      const std::size_t at = format_detail::FindSlot(pattern, start);
      if (at == std::string_view::npos) {
        if (slot < Slots) format_detail::ThrowMismatch(pattern, "more arguments than placeholders");
        pieces_[Slots] = pattern.substr(start);
        break;
      }
      if (slot == Slots) format_detail::ThrowMismatch(pattern, "more placeholders than arguments");
      if (pattern[at + 1] != letters[slot])
        format_detail::ThrowMismatch(pattern, pattern[at + 1] == 's' ? "%s given a number" : "%d given a text");
      pieces_[slot] = pattern.substr(start, at - start);
      start = at + 2;
    }
    for (const auto piece : pieces_) literalLength_ += piece.size();
  }

  // The most bytes Write adds for these arguments.
  constexpr std::size_t MostLength(TArgs... args) const noexcept {
    return (literalLength_ + ... + format_detail::MostLength(args));
  }

  // Writes the text at out, which must have room for MostLength(args...)
  // bytes, and returns the end of what it wrote.
  char* Write(char* out, TArgs... args) const noexcept {
    std::size_t slot = 0;
    ((out = format_detail::Put(out, pieces_[slot++]), out = format_detail::Put(out, args)), ...);
    return format_detail::Put(out, pieces_[Slots]);
  }

  void AppendTo(std::string& out, TArgs... args) const {
    const std::size_t oldSize = out.size();
    out.resize(oldSize + MostLength(args...));
    out.resize(static_cast<std::size_t>(Write(out.data() + oldSize, args...) - out.data()));
  }

 private:
  std::array<std::string_view, Slots + 1> pieces_{};  // the literal text before each slot, and after the last
  std::size_t literalLength_ = 0;
};

}  // namespace rhymell
