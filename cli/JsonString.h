// JSON string literals written by the JSON library (nlohmann-json), for
// documents that are streamed one value at a time rather than built whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rhymell::cli {

// Appends string literals, quotes included, to one std::string: UTF-8 as it
// is, '"' and '\\' as \" and \\, control characters as \b \f \n \r \t or
// \u00XX. Text that is not valid UTF-8 is refused with
// nlohmann::json::type_error. The library's serializer is made once, so a
// literal costs no more than its escaping.
class TJsonStringAppender {
 public:
  explicit TJsonStringAppender(std::string& out);
  ~TJsonStringAppender();
  TJsonStringAppender(const TJsonStringAppender&) = delete;
  TJsonStringAppender& operator=(const TJsonStringAppender&) = delete;

  void Append(std::string_view text);

 private:
  struct TSerializer;
  std::unique_ptr<TSerializer> serializer_;
};

// The same for one literal.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace rhymell::cli
