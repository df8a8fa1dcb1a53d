/*
 * Builds JSON piece by piece at the end of a string. A stack of levels holds, for each open object
 * or array, its layout, its count of entries and its closing bracket. Keys and values pass through
 * BeforeValue, which picks the separator from the innermost level; a key then sets a flag so that
 * its value follows without one. Since nothing is read back from the string, its text can be
 * handed on between values.
 */
#include "cli/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/Utf8.h"

namespace rhymell::cli {

namespace {

// The characters JSON escapes with a letter, and their letters; the other
// control characters as \u00xx.
constexpr std::string_view Escaped = "\"\\\b\f\n\r\t";
// Both strings must keep the same order, since a position found in one picks the letter from the
// other: a line feed is at 4, and so is n.
constexpr std::string_view Letters = "\"\\bfnrt";

void AppendEscape(std::string& out, unsigned char byte) {
  static constexpr char Hex[] = "0123456789abcdef";
  if (const std::size_t at = Escaped.find(static_cast<char>(byte)); at != std::string_view::npos)
    out.append(1, '\\').append(1, Letters[at]);
  else
    out.append("\\u00").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xF]);
}

}  // namespace

// Invalid UTF-8 does not fail here: U+FFFD takes its place in the literal.
void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  // Runs of bytes that need no escape are appended whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const text::TUtf8Char c = text::NextChar(text, i);
      if (!c.Valid) {
        // The pending run goes out before the mark, and the next one starts past the bad bytes, so
        // that they are never copied.
        out.append(text.substr(run, i - run)).append("\xEF\xBF\xBD");
        run = i + c.Length;
      }
      i += c.Length;
    } else if (byte < 0x20 || byte == '"' || byte == '\\') {
      out.append(text.substr(run, i - run));
      AppendEscape(out, byte);
      run = ++i;
    } else {
      ++i;
    }
  }
  out.append(text.substr(run));
  out.push_back('"');
}

// The shortest digits that read back as the value (std::to_chars), laid
// out as 0.d * 10^n: plainly while n is from -3 to 15 (with ".0" on a whole
// number, so that it still reads as a fraction), otherwise as d.dde+XX.
void AppendJsonNumber(std::string& out, double value) {
  // JSON has no form for infinities or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The longest shortest form of a double has 24 characters, such as -1.7976931348623157e+308, so
  // the buffer cannot run out.
  char buffer[40];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  if (scientific.front() == '-') {
    out.push_back('-');
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  // The value is 0.d * 10^n, hence one more than the printed exponent: 1234.5 arrives as
  // 1.2345e+03 and gives the digits 12345 with n = 4.
  const int n = std::atoi(std::string(scientific.substr(e + 1)).c_str()) + 1;
  const int k = static_cast<int>(digits.size());
  // A whole number, filled up with zeros: 1200 has the digits 12 and n = 4, so two zeros follow
  // and the result is 1200.0.
  if (k <= n && n <= 15) {
    out.append(digits).append(static_cast<std::size_t>(n - k), '0').append(".0");
  } else if (0 < n && n <= 15) {
    out.append(digits, 0, static_cast<std::size_t>(n)).append(".").append(digits, static_cast<std::size_t>(n));
  } else if (-4 < n && n <= 0) {
    out.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits);
  } else {
    out.push_back(digits[0]);
    if (k > 1) out.append(".").append(digits, 1);
    const int exponent = n - 1;
    out.append(exponent < 0 ? "e-" : "e+");
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits: 1.5e-07, but 1e+16.
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  }
}

void TJsonWriter::NewLine(std::size_t depth) { out_.append("\n").append(2 * depth, ' '); }

std::size_t TJsonWriter::LinesDepth() const {
  std::size_t depth = 0;
  // Inline levels add no indentation, so an object kept on one line inside a list does not push
  // later lines to the right.
  for (const TLevel& level : levels_) depth += level.Layout == TLayout::Lines ? 1 : 0;
  return depth;
}

void TJsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  TLevel& level = levels_.back();
  // The count goes up even for the first entry, which gets no comma; from here on, more than 1
  // means that an entry came before.
  if (level.Count++ > 0) out_.push_back(',');
  if (level.Layout == TLayout::Lines)
    NewLine(LinesDepth());
  else if (level.Count > 1)
    out_.push_back(' ');
}

TJsonWriter& TJsonWriter::Open(char open, char close, TLayout layout) {
  // This has to come before the push, because the new bracket is an entry of the level around it.
  BeforeValue();
  out_.push_back(open);
  levels_.push_back({layout, 0, close});
  return *this;
}

TJsonWriter& TJsonWriter::Close() {
  const TLevel level = levels_.back();
  // The level is popped before the line break, so that the closing bracket is indented like the
  // line that opened it. An empty level gets no break and closes as [] or {}. Every call needs a
  // matching Begin, as the stack must not be empty.
  levels_.pop_back();
  if (level.Layout == TLayout::Lines && level.Count > 0) NewLine(LinesDepth());
  out_.push_back(level.Close);
  return *this;
}

TJsonWriter& TJsonWriter::BeginObject(TLayout layout) { return Open('{', '}', layout); }
TJsonWriter& TJsonWriter::EndObject() { return Close(); }
TJsonWriter& TJsonWriter::BeginArray(TLayout layout) { return Open('[', ']', layout); }
TJsonWriter& TJsonWriter::EndArray() { return Close(); }

TJsonWriter& TJsonWriter::Key(std::string_view key) {
  // The key takes the member's separator and its place in the count; the flag set below keeps the
  // value from doing so again.
  BeforeValue();
  AppendJsonString(out_, key);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
  return *this;
}

TJsonWriter& TJsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

TJsonWriter& TJsonWriter::Number(double value) {
  BeforeValue();
  AppendJsonNumber(out_, value);
  return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

TJsonWriter& TJsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

}  // namespace rhymell::cli
