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
  scratch_.clear();
  scratch_ += "{\n  \"title_index\": " + std::to_string(titleIndex_) + ",\n  \"title\": ";
  json_.Append(title_);
  scratch_ +=
      ",\n  \"seed\": " + std::to_string(seed_) + ",\n  \"count\": " + std::to_string(count) + ",\n  \"versions\": [";
  out_.Write(scratch_);
  inVersions_ = true;
  pending_ = 0;
}

void TJsonRunWriter::VersionDone(int number) {
  scratch_.clear();
  scratch_ += number == 1 ? "\n    " : ",\n    ";
  scratch_ += "{\"number\": " + std::to_string(number) + ", \"lines\": [";
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) scratch_ += ", ";
    json_.Append(lines_[i]);
  }
  scratch_ += "]}";
  out_.Write(scratch_);
  pending_ = 0;
}

void TJsonRunWriter::RunFinished(int count) {
  out_.Write(count > 0 ? "\n  ]\n}\n" : "]\n}\n");
  inVersions_ = false;
}

}  // namespace rhymell::cli
