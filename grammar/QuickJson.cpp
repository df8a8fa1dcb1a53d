#include "grammar/QuickJson.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace rhymell::grammar {

namespace {

using Json = nlohmann::json;

// nlohmann-json's reader gives no element count to start_object/start_array.
constexpr std::size_t UnknownSize = static_cast<std::size_t>(-1);

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads one JSON text. The handler refuses anything nested deeper than a
// grammar's object of arrays (it throws on the event that would go deeper),
// so the calls between Value, Object and Array never go more than a few
// levels deep, whatever the input.
class TQuickReader {
 public:
  TQuickReader(std::string_view json, nlohmann::json_sax<Json>& handler) : json_(json), handler_(handler) {}

  bool Read() {
    if (!Value()) return false;
    SkipSpace();
    return at_ == json_.size();
  }

 private:
  void SkipSpace() {
    while (at_ < json_.size() && IsSpace(json_[at_])) ++at_;
  }

  // At the next token: 0 at the end.
  char Next() {
    SkipSpace();
    return at_ < json_.size() ? json_[at_] : '\0';
  }

  bool Value() {
    switch (Next()) {
      case '{':
        return Object();
      case '[':
        return Array();
      case '"':
        return String() && handler_.string(text_);
      default:
        return false;
    }
  }

  // The same events as the library's reader: start_object once the '{' is
  // read, key once the name is read (before its ':').
  bool Object() {
    ++at_;
    if (!handler_.start_object(UnknownSize)) return false;
    if (Next() == '}') {
      ++at_;
      return handler_.end_object();
    }
    for (;;) {
      if (Next() != '"' || !String() || !handler_.key(text_)) return false;
      if (Next() != ':') return false;
      ++at_;
      if (!Value()) return false;
      const char c = Next();
      ++at_;
      if (c == '}') return handler_.end_object();
      if (c != ',') return false;
    }
  }

  bool Array() {
    ++at_;
    if (!handler_.start_array(UnknownSize)) return false;
    if (Next() == ']') {
      ++at_;
      return handler_.end_array();
    }
    for (;;) {
      if (!Value()) return false;
      const char c = Next();
      ++at_;
      if (c == ']') return handler_.end_array();
      if (c != ',') return false;
    }
  }

  // At the opening '"': the string's text, escapes resolved, in text_.
  bool String() {
    text_.clear();
    std::size_t run = ++at_;  // the start of the bytes not yet copied
    while (at_ < json_.size()) {
      const auto byte = static_cast<unsigned char>(json_[at_]);
      if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
        ++at_;
      } else if (byte == '"') {
        text_.append(json_, run, at_ - run);
        ++at_;
        return true;
      } else if (byte == '\\') {
        text_.append(json_, run, at_ - run);
        if (!Escape()) return false;
        run = at_;
      } else if (byte >= 0x80) {
        // Well-formed UTF-8 only, as the library checks it: no overlong
        // forms, no surrogates, nothing past U+10FFFF.
        UChar32 c = 0;
        U8_NEXT(json_.data(), at_, json_.size(), c);
        if (c < 0) return false;
      } else {
        return false;  // a control character
      }
    }
    return false;
  }

  // Four hexadecimal digits at `at`, or -1.
  int HexUnit(std::size_t at) const {
    if (at + 4 > json_.size()) return -1;
    int unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      const char c = json_[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }

  // At "\u": one character, or a UTF-16 pair of two escapes, as UTF-8. Half
  // a pair alone, or anything else amiss, is left to the library to word.
  bool UnicodeEscape() {
    UChar32 c = HexUnit(at_ + 2);
    if (c < 0 || U16_IS_TRAIL(c)) return false;
    std::size_t next = at_ + 6;
    if (U16_IS_LEAD(c)) {
      const int trail =
          next + 1 < json_.size() && json_[next] == '\\' && json_[next + 1] == 'u' ? HexUnit(next + 2) : -1;
      if (trail < 0 || !U16_IS_TRAIL(trail)) return false;
      c = U16_GET_SUPPLEMENTARY(c, trail);
      next += 6;
    }
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    text_.append(bytes, length);
    at_ = next;
    return true;
  }

  // At a backslash.
  bool Escape() {
    if (at_ + 1 >= json_.size()) return false;
    char c = json_[at_ + 1];
    switch (c) {
      case 'u':
        return UnicodeEscape();
      case '"':
      case '\\':
      case '/':
        break;
      case 'b':
        c = '\b';
        break;
      case 'f':
        c = '\f';
        break;
      case 'n':
        c = '\n';
        break;
      case 'r':
        c = '\r';
        break;
      case 't':
        c = '\t';
        break;
      default:
        return false;
    }
    text_.push_back(c);
    at_ += 2;
    return true;
  }

  std::string_view json_;
  nlohmann::json_sax<Json>& handler_;
  std::size_t at_ = 0;
  std::string text_;  // the last string read, reused
};

}  // namespace

bool ReadQuickJson(std::string_view json, nlohmann::json_sax<Json>& handler) {
  return TQuickReader(json, handler).Read();
}

}  // namespace rhymell::grammar
