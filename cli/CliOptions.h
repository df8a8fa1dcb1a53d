// The command line of rhymell-cli, parsed and checked before anything is
// written, so that a bad argument never leaves partial output behind.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rhymell::cli {

enum class TMode { Run, ListTitles, Help, Version, VerInfo, Grammar };
enum class TOutputFormat { Text, Json };

struct TCliOptions {
  TMode Mode = TMode::Run;
  int TitleIndex = 0;
  std::int32_t Count = 1;
  std::optional<std::uint32_t> Seed;  // none: take it from the clock
  TOutputFormat Format = TOutputFormat::Text;
  std::string VerInfoPath;  // the file whose version record --verinfo shows
  std::string GrammarPath;  // the Tracery grammar --grammar expands
  std::string Origin = "origin";
  bool Strict = false;
};

// A usage error; its message names the option and the value.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TCliOptions ParseCliOptions(const std::vector<std::string>& args);

extern const char* const UsageText;

}  // namespace rhymell::cli
