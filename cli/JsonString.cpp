#include "cli/JsonString.h"

#include <nlohmann/json.hpp>

namespace rhymell::cli {

// json(text).dump() would allocate a value and a serializer for every
// literal and read the locale each time, several times the cost of the
// escaping itself on a long run; a kept string value and the library's
// serializer, bound to the output, write the same bytes.
struct TJsonStringAppender::TSerializer {
  explicit TSerializer(std::string& out) : Serializer(nlohmann::detail::output_adapter<char, std::string>(out), ' ') {}
  nlohmann::json Value = "";
  nlohmann::detail::serializer<nlohmann::json> Serializer;
};

TJsonStringAppender::TJsonStringAppender(std::string& out) : serializer_(std::make_unique<TSerializer>(out)) {}

TJsonStringAppender::~TJsonStringAppender() = default;

void TJsonStringAppender::Append(std::string_view text) {
  serializer_->Value.get_ref<std::string&>().assign(text);
  serializer_->Serializer.dump(serializer_->Value, false, false, 0);
}

void AppendJsonString(std::string& out, std::string_view text) { TJsonStringAppender(out).Append(text); }

}  // namespace rhymell::cli
