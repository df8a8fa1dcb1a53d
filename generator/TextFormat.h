// "%s" and "%d" substitution, the only format features the program's
// patterns use.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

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

}  // namespace rhymell
