// The one writer of every JSON document rhymell-cli writes (poems, words,
// version records, a grammar's expansions and their traces, --check,
// --symbols, the counts), streamed a value at a time rather than built as a
// tree, with one layout and one rule for text:
//
// - A container is written either on one line ({"a": 1, "b": [1, 2]}) or
//   with one member a line, each indented two spaces deeper than the
//   innermost container of lines around it (its closing bracket as deep as
//   that one's members). Lists of records (versions, titles, expansions,
//   findings, symbols) take lines, and so does a document of records whose
//   members are documented one a line (poems, words, a version record); a
//   record takes one line. An empty container is {} or []. A document ends
//   with a line break.
// - Keys are snake_case, chosen by the program.
// - Text is UTF-8 as it is; '"', '\\' and the control characters are
//   escaped (\b \f \n \r \t, else \u00xx); each ill-formed UTF-8 sequence
//   becomes one U+FFFD (text/Utf8.h), so that any text can be written.
// - A number is a whole number, or a double in its shortest exact form
//   ("0.5", "12.0", "1e+20"); a double that is not finite is null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/OutputStream.h"

namespace rhymell::cli {

// Appends `text` as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view text);
// Appends a double as the writer writes it.
void AppendJsonNumber(std::string& out, double value);

class TJsonWriter {
 public:
  enum class TLayout : std::uint8_t { OneLine, Lines };

  // Appends to `out`; HandTo moves what is written so far to a stream.
  explicit TJsonWriter(std::string& out) : out_(out) {}

  TJsonWriter& BeginObject(TLayout layout = TLayout::OneLine);
  TJsonWriter& EndObject();
  TJsonWriter& BeginArray(TLayout layout = TLayout::OneLine);
  TJsonWriter& EndArray();
  // The key of the next member of the object being written.
  TJsonWriter& Key(std::string_view key);

  TJsonWriter& String(std::string_view text);
  TJsonWriter& Integer(std::int64_t value);
  TJsonWriter& Number(double value);
  TJsonWriter& Bool(bool value);
  TJsonWriter& Null();
  // A string, or null when `text` is empty.
  TJsonWriter& StringOrNull(std::string_view text) { return text.empty() ? Null() : String(text); }
  // A whole number, or null when it is not positive.
  TJsonWriter& PositiveOrNull(std::int64_t value) { return value > 0 ? Integer(value) : Null(); }

  // A value that another TJsonWriter wrote whole (a one-line one).
  TJsonWriter& Written(std::string_view json) {
    BeforeValue();
    out_.append(json);
    return *this;
  }

  // Ends the document (its line break) once its outer container is closed.
  void Finish() { out_.push_back('\n'); }
  // Writes what is written so far to `stream` and forgets it.
  void HandTo(TOutputStream& stream) {
    stream.Write(out_);
    out_.clear();
  }

 private:
  struct TLevel {
    TLayout Layout;
    std::size_t Count = 0;
    char Close;
  };
  void BeforeValue();
  TJsonWriter& Open(char open, char close, TLayout layout);
  TJsonWriter& Close();
  void NewLine(std::size_t depth);
  // How many containers of one member a line are open.
  std::size_t LinesDepth() const;

  std::string& out_;
  std::vector<TLevel> levels_;
  bool afterKey_ = false;
};

}  // namespace rhymell::cli
