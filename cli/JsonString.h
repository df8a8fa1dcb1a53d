// JSON string literals for documents that are streamed one value at a time
// rather than built whole. The writer is the program's own, small enough to
// check byte for byte against the JSON library's serializer (tests/cli), so
// that the output depends on no library's internals.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rhymell::cli {

// Text that is not valid UTF-8 (RFC 3629) cannot be a JSON string.
class TJsonTextError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Appends `text` as a string literal, quotes included: UTF-8 as it is, '"'
// and '\\' as \" and \\, control characters as \b \f \n \r \t or \u00xx.
// Text that is not valid UTF-8 throws TJsonTextError naming the byte, and
// leaves `out` as it was.
void AppendJsonString(std::string& out, std::string_view text);

// `text` with every byte that does not begin a valid UTF-8 sequence replaced
// by U+FFFD, for values that come from outside and must still be written.
std::string WithValidUtf8(std::string_view text);

// The same, bound to one output string.
class TJsonStringAppender {
 public:
  explicit TJsonStringAppender(std::string& out) : out_(out) {}
  void Append(std::string_view text) { AppendJsonString(out_, text); }

 private:
  std::string& out_;
};

}  // namespace rhymell::cli
