// Observers that write a run to an output stream as it happens, so memory
// stays flat whatever the count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/JsonString.h"
#include "cli/OutputStream.h"
#include "generator/GenerationRun.h"

namespace rhymell::cli {

// Every line the run hands over, each ended by "\n".
class TTextRunWriter final : public RunObserver {
 public:
  explicit TTextRunWriter(TOutputStream& out) : out_(out) {}
  void AddLine(std::string_view line) override { out_.WriteLine(line); }
  void RunStarted(int) override {}
  void VersionDone(int) override {}
  void RunFinished(int) override {}

 private:
  TOutputStream& out_;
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
  TJsonStringAppender json_{scratch_};
};

}  // namespace rhymell::cli
