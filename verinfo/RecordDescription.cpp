/*
 * Turns a description text into a TVersionRecord and works out the build time such a record can
 * state. ParseRecordDescription cuts the text into lines and gives each to a fresh TLineParser,
 * which splits it into words and quoted texts. The first word then decides how the others are
 * checked and where they are stored. Those checks report through the line's own parser, so their
 * errors carry its number. Order matters for blocks: value and timestamp add to the block opened
 * last. BuildTime and FormatBuildTimestamp do not touch the parser; the result of the second has
 * the form that buildTimestamp expects.
 */
#include "verinfo/RecordDescription.h"

#include "text/Number.h"

#include <charconv>
#include <chrono>
#include <map>
#include <vector>

namespace rhymell {

namespace {

// 9999-12-31 23:59:59 UTC: the last moment whose year has four digits.
constexpr std::int64_t LastTimestamp = 253402300799;

// Quoted is kept beside Text because the two spellings are not interchangeable: a directive must
// be bare, while keys and values must be quoted.
struct TToken {
  std::string Text;
  bool Quoted = false;
};

// Holds only a view of its line, so the description text must outlive the parser. The number is
// used for error messages alone.
class TLineParser {
 public:
  TLineParser(std::string_view line, std::size_t number) : line_(line), number_(number) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw TDescriptionError("line " + std::to_string(number_) + ": " + message);
  }

  // Reads from pos_ to the end of the line, so a parser gives its tokens once; a blank line gives
  // an empty list. Both readers leave pos_ just behind what they consumed.
  std::vector<TToken> Tokens() {
    std::vector<TToken> tokens;
    for (;;) {
      while (pos_ < line_.size() && IsSpace(line_[pos_])) ++pos_;
      if (pos_ == line_.size()) return tokens;
      tokens.push_back(line_[pos_] == '"' ? QuotedText() : BareWord());
    }
  }

 private:
  // '\r' counts as a space so that lines ending in "\r\n" parse like those ending in "\n".
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

  // Called only on a character that is neither space nor quote, so a bare word has at least one
  // character.
  TToken BareWord() {
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !IsSpace(line_[pos_])) {
      if (line_[pos_] == '"') Fail("a '\"' inside the word '" + std::string(line_.substr(start, pos_ - start)) + "'");
      ++pos_;
    }
    return {std::string(line_.substr(start, pos_ - start)), false};
  }

  // Expects pos_ on the opening quote and leaves it behind the closing one. Spaces inside are
  // kept, and "" gives an empty text that still counts as a token.
  TToken QuotedText() {
    const std::size_t start = pos_++;
    TToken token{{}, true};
    for (;;) {
      if (pos_ >= line_.size())
        Fail("the text starting at column " + std::to_string(start + 1) + " has no closing '\"'");
      const char c = line_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        token.Text += c;
        continue;
      }
      // Without this check a backslash as the last character would make the next read run past the
      // line.
      if (pos_ >= line_.size()) Fail("a '\\' at the end of the line");
      const char escape = line_[pos_++];
      switch (escape) {
        case '\\':
          token.Text += '\\';
          break;
        case '"':
          token.Text += '"';
          break;
        case 'n':
          token.Text += '\n';
          break;
        case 't':
          token.Text += '\t';
          break;
        // Exactly one character is taken after the backslash, so \012 is a NUL followed by the
        // text "12", not an octal escape.
        case '0':
          token.Text += '\0';
          break;
        case 'x': {
          // substr shortens its result near the end of the line, hence the size check below.
          // Exactly two digits are used: \x41B gives 'A' and then 'B'.
          const std::string_view digits = line_.substr(pos_, 2);
          const text::TWholeNumber byte = text::ReadWholeNumber(digits, 16);
          // Columns count from 1 and name the backslash. If it is at index 7, pos_ is 9 here and
          // the message says column 8.
          if (digits.size() != 2 || !byte.IsNumber)
            Fail("\\x needs two hexadecimal digits at column " + std::to_string(pos_ - 1));
          token.Text += static_cast<char>(byte.Value);
          pos_ += 2;
          break;
        }
        default:
          Fail(std::string("unknown escape '\\") + escape + "' at column " + std::to_string(pos_ - 1));
      }
    }
    // Requires a space between tokens, so "Key""Text" is an error rather than two texts.
    if (pos_ < line_.size() && !IsSpace(line_[pos_])) Fail("text directly after a closing '\"'");
    return token;
  }

  std::string_view line_;
  std::size_t number_;
  std::size_t pos_ = 0;
};

enum class TRadix { Decimal, DecimalOrHex };

// A number up to `max`: decimal digits only, or with DecimalOrHex also
// hexadecimal digits after "0x" or "0X". No sign, no spaces.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t max, TRadix radix) {
  int base = 10;
  // The size must exceed 2 so that a digit follows the prefix; a lone "0x" is left to the decimal
  // reading.
  if (radix == TRadix::DecimalOrHex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  const text::TWholeNumber number = text::ReadWholeNumber(text, base);
  // TooLarge is tested apart from the comparison with max, so Value is relied on only when the
  // number was not too large to read.
  if (!number.IsNumber || number.TooLarge || number.Value > max) return std::nullopt;
  return number.Value;
}

// Four decimal numbers separated by dots; a hexadecimal part is refused,
// since the record states versions as decimal text.
std::optional<TVersionNumber> ParseVersionNumber(std::string_view text) {
  TVersionNumber number{};
  // Each round takes the part before the next dot; the last takes all that remains. "1.0.0" fails
  // in the third round for want of a dot, and "1.0.0.4.5" fails in the fourth, whose part is
  // "4.5".
  for (std::size_t i = 0; i < number.size(); ++i) {
    const bool lastPart = i + 1 == number.size();
    const std::size_t dot = lastPart ? std::string_view::npos : text.find('.');
    if (!lastPart && dot == std::string_view::npos) return std::nullopt;
    const auto part = ParseNumber(text.substr(0, dot), UINT16_MAX, TRadix::Decimal);
    if (!part) return std::nullopt;
    number[i] = static_cast<std::uint16_t>(*part);
    text = lastPart ? std::string_view() : text.substr(dot + 1);
  }
  return number;
}

std::string Quoted(std::string_view text) { return std::string("'").append(text).append("'"); }

}  // namespace

// Stops at the first mistake by throwing, so a caller never gets a partly filled record. An empty
// text gives a record without blocks or translations.
TVersionRecord ParseRecordDescription(std::string_view text, std::string_view buildTimestamp) {
  TVersionRecord record;
  std::map<std::string, std::size_t> seenOnLine;  // the directives allowed once
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // The last line may lack its '\n'. One at the very end leaves nothing behind it, so no extra
    // blank line is counted.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    TLineParser parser(line, lineNumber);
    const std::vector<TToken> tokens = parser.Tokens();
    // The quoted test comes before the '#' test, so a line starting with "#" in quotes is an error
    // and not a comment.
    if (tokens.empty() || (!tokens[0].Quoted && tokens[0].Text[0] == '#')) continue;
    if (tokens[0].Quoted) parser.Fail("a line must start with a directive, not with a text");
    const std::string& directive = tokens[0].Text;
    const std::size_t argCount = tokens.size() - 1;

    // Checks the number of arguments and that all of them are quoted or all bare. It must run
    // before tokens[1] or tokens[2] is used.
    const auto expect = [&](std::size_t count, bool quoted, const char* shape) {
      bool ok = argCount == count;
      for (std::size_t i = 1; ok && i < tokens.size(); ++i) ok = tokens[i].Quoted == quoted;
      if (!ok) parser.Fail(directive + " takes " + shape);
    };
    // emplace leaves an existing entry alone, so on a repeat the iterator still gives the line of
    // the first use.
    const auto once = [&] {
      const auto [it, first] = seenOnLine.emplace(directive, lineNumber);
      if (!first) parser.Fail(directive + " is given again (first on line " + std::to_string(it->second) + ")");
    };
    // The limit passed as max is that of the target field, so the narrowing casts at the calls
    // lose no bits.
    const auto number = [&](const std::string& word, std::uint64_t max, const char* what) {
      const auto value = ParseNumber(word, max, TRadix::DecimalOrHex);
      if (!value) parser.Fail(Quoted(word) + " is not " + what + " from 0 to " + std::to_string(max));
      return *value;
    };
    // Applies the limits that the binary form sets for keys: not empty, no NUL, and a length that
    // fits in 16 bits. Values do not pass through here and may be empty or hold NULs.
    const auto key = [&](const std::string& word, const char* what) {
      if (word.empty()) parser.Fail(std::string(what) + " is empty");
      if (word.find('\0') != std::string::npos) parser.Fail(std::string(what) + " holds a NUL");
      if (word.size() > UINT16_MAX) parser.Fail(std::string(what) + " is longer than 65535 bytes");
      return word;
    };
    // Returns a reference into record.Blocks, which the next block directive may invalidate by
    // growing the vector; it is used at once and not kept.
    const auto currentBlock = [&]() -> TLanguageBlock& {
      if (record.Blocks.empty()) parser.Fail(directive + " comes before any block");
      return record.Blocks.back();
    };

    if (directive == "fileversion" || directive == "productversion") {
      expect(1, false, "one version such as 1.0.0.4");
      once();
      const auto version = ParseVersionNumber(tokens[1].Text);
      if (!version)
        parser.Fail(Quoted(tokens[1].Text) +
                    " is not a version of four decimal numbers from 0 to 65535 such as 1.0.0.4");
      (directive == "fileversion" ? record.FileVersion : record.ProductVersion) = *version;
    } else if (directive == "flags") {
      expect(1, false, "one number");
      once();
      record.Flags = static_cast<std::uint32_t>(number(tokens[1].Text, UINT32_MAX, "a flags value"));
    } else if (directive == "filetype") {
      expect(1, false, "one number");
      once();
      record.FileType = static_cast<std::uint32_t>(number(tokens[1].Text, UINT32_MAX, "a file type"));
    } else if (directive == "translation") {
      expect(2, false, "two numbers, a language and a code page");
      TTranslation translation;
      translation.Language = static_cast<std::uint16_t>(number(tokens[1].Text, UINT16_MAX, "a language"));
      translation.CodePage = static_cast<std::uint16_t>(number(tokens[2].Text, UINT16_MAX, "a code page"));
      record.Translations.push_back(translation);
    } else if (directive == "block") {
      expect(1, true, "one quoted key such as \"000004E4\"");
      // A block starts without entries and may stay so. A repeated key is not merged but opens
      // another block.
      record.Blocks.push_back({key(tokens[1].Text, "the block key"), {}});
    } else if (directive == "value") {
      expect(2, true, "a quoted key and a quoted value");
      currentBlock().Entries.push_back({key(tokens[1].Text, "the key"), tokens[2].Text});
    } else if (directive == "timestamp") {
      expect(1, true, "one quoted key");
      currentBlock().Entries.push_back({key(tokens[1].Text, "the key"), std::string(buildTimestamp)});
    } else {
      parser.Fail("unknown directive " + Quoted(directive));
    }
  }
  // The binary form stores these counts, and the entry count of each block, in 16 bits.
  if (record.Translations.size() > UINT16_MAX || record.Blocks.size() > UINT16_MAX)
    throw TDescriptionError("more than 65535 translations or blocks");
  for (const auto& block : record.Blocks)
    if (block.Entries.size() > UINT16_MAX)
      throw TDescriptionError("block \"" + block.Key + "\" has more than 65535 entries");
  return record;
}

std::string FormatBuildTimestamp(std::int64_t secondsSinceEpoch) {
  if (secondsSinceEpoch < 0 || secondsSinceEpoch > LastTimestamp)
    throw std::out_of_range("build time " + std::to_string(secondsSinceEpoch) +
                            " is outside 1970 to 9999 (seconds since 1970-01-01 UTC)");
  using namespace std::chrono;
  // The time is split into whole days, which give the date, and the rest of the day, which gives
  // the clock.
  const sys_seconds time{seconds{secondsSinceEpoch}};
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  // On a 12-hour clock, hours 0 and 12 both show as 12: hour 0 is 12 AM, 12 is 12 PM and 21 is 9
  // PM. So 0 seconds gives "1/1/1970 12:00:00 AM".
  const auto hour = clock.hours().count();
  // Padded by hand: "0" + std::to_string(n) trips g++ 12's -Wrestrict at -O3.
  const auto twoDigits = [](long long n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return digits;
  };
  return std::to_string(static_cast<unsigned>(date.month())) + "/" + std::to_string(static_cast<unsigned>(date.day())) +
         "/" + std::to_string(static_cast<int>(date.year())) + " " + std::to_string(hour % 12 == 0 ? 12 : hour % 12) +
         ":" + twoDigits(clock.minutes().count()) + ":" + twoDigits(clock.seconds().count()) +
         (hour < 12 ? " AM" : " PM");
}

std::int64_t BuildTime(std::optional<std::string_view> sourceDateEpoch, std::int64_t now) {
  // A variable that is set but empty counts as not set.
  if (!sourceDateEpoch || sourceDateEpoch->empty()) return now;
  // The upper limit is the one FormatBuildTimestamp accepts, so a value taken from the variable
  // can always be formatted. `now` is returned unchecked.
  const auto seconds = ParseNumber(*sourceDateEpoch, LastTimestamp, TRadix::Decimal);
  if (!seconds)
    throw std::invalid_argument("SOURCE_DATE_EPOCH " + Quoted(*sourceDateEpoch) +
                                " is not a whole number of seconds from 0 to " + std::to_string(LastTimestamp));
  return static_cast<std::int64_t>(*seconds);
}

}  // namespace rhymell
