#include "cli/RunWriters.h"

#include <algorithm>

namespace rhymell::cli {

// A version of the built-in words is under 200 bytes, so a block seldom
// passes BlockSize by more than that; a words file's longer lines make the
// block grow once.
TTextRunWriter::TTextRunWriter(TOutputStream& out) : out_(out), block_(BlockSize + 4096) {}

void TTextRunWriter::Grow(std::size_t lineSize) { block_.resize(std::max(2 * block_.size(), used_ + lineSize + 1)); }

void TTextRunWriter::HandOver() {
  out_.Write(std::string_view(block_.data(), used_));
  used_ = 0;
}

TJsonRunWriter::TJsonRunWriter(TOutputStream& out, int titleIndex, std::string_view title, std::uint32_t seed)
    : out_(out), titleIndex_(titleIndex), title_(title), seed_(seed) {}

void TJsonRunWriter::AddLine(std::string_view line) {
  // The header lines come before RunStarted and the trailer after the last
  // version; the document carries their content as fields instead.
  if (!inVersions_) return;
  if (pending_ < lines_.size()) lines_[pending_].assign(line);
  ++pending_;
}

void TJsonRunWriter::RunStarted(int count) {
  json_.BeginObject(TJsonWriter::TLayout::Lines);
  json_.Key("title_index").Integer(titleIndex_).Key("title").String(title_);
  json_.Key("seed").Integer(seed_).Key("count").Integer(count);
  json_.Key("versions").BeginArray(TJsonWriter::TLayout::Lines);
  json_.HandTo(out_);
  inVersions_ = true;
  pending_ = 0;
}

void TJsonRunWriter::VersionDone(int number) {
  json_.BeginObject().Key("number").Integer(number).Key("lines").BeginArray();
  for (const std::string& line : lines_) json_.String(line);
  json_.EndArray().EndObject();
  json_.HandTo(out_);
  pending_ = 0;
}

void TJsonRunWriter::RunFinished(int) {
  json_.EndArray().EndObject().Finish();
  json_.HandTo(out_);
  inVersions_ = false;
}

}  // namespace rhymell::cli
