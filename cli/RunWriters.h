// Observers that write a run to an output stream as it happens, so memory
// stays flat whatever the count.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/JsonWriter.h"
#include "cli/OutputStream.h"
#include "generator/GenerationRun.h"
#include "generator/TextFormat.h"

namespace rhymell::cli {

// Every line the run hands over, each ended by "\n". A line, or a whole
// version, is only appended to the writer's own block; after a version the
// block goes to the stream whole once it holds BlockSize bytes, so the
// descriptor sees one write per block and a version costs one copy. The rest
// goes at the run's end.
class TTextRunWriter final : public RunObserver {
 public:
  static constexpr std::size_t BlockSize = TOutputStream::FlushAt;

  explicit TTextRunWriter(TOutputStream& out);
  void AddLine(std::string_view line) override {
    if (line.size() >= block_.size() - used_) Grow(line.size());
    char* end = CopyShort(block_.data() + used_, line);
    *end = '\n';
    used_ += line.size() + 1;
  }
  void RunStarted(int) override {}
  // The version's text is already its lines with their ends: one copy.
  void AddVersion(const TVersionLines& version, int number) override {
    const std::string_view text = version.Text();
    if (text.size() >= block_.size() - used_) Grow(text.size());
    std::memcpy(block_.data() + used_, text.data(), text.size());
    used_ += text.size();
    VersionDone(number);
  }
  void VersionDone(int) override {
    if (used_ >= BlockSize) HandOver();
  }
  void RunFinished(int) override { HandOver(); }

 private:
  void Grow(std::size_t lineSize);
  void HandOver();

  TOutputStream& out_;
  std::vector<char> block_;
  std::size_t used_ = 0;
};

// One JSON document: the title, the seed, the count and the versions with
// their numbers and five lines (see docs/cli-json.md).
class TJsonRunWriter final : public RunObserver {
 public:
  TJsonRunWriter(TOutputStream& out, int titleIndex, std::string_view title, std::uint32_t seed);
  void AddLine(std::string_view line) override;
  void RunStarted(int count) override;
  void VersionDone(int number) override;
  void RunFinished(int count) override;

 private:
  TOutputStream& out_;
  int titleIndex_;
  std::string title_;
  std::uint32_t seed_;
  bool inVersions_ = false;
  std::size_t pending_ = 0;  // lines of the current version received so far
  std::array<std::string, 5> lines_;
  std::string scratch_;
  TJsonWriter json_{scratch_};
};

}  // namespace rhymell::cli
