// rhymell-cli: the poem generator without a window, for scripts and for
// reproducing a run from its seed.
#include <unistd.h>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/GrammarCommand.h"
#include "cli/OutputStream.h"
#include "cli/RunWriters.h"
#include "generator/GenerationRun.h"
#include "generator/PoemRandom.h"
#include "generator/WordTables.h"
#include "strings/BuildSettings.h"
#include "verinfo/KxFileVerInfo.h"
#include "verinfo/VersionRecordReader.h"

using namespace rhymell;
using namespace rhymell::cli;

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitNoVersionInfo = 1;
constexpr int ExitVersionInfoError = 2;

void RunPoems(const TCliOptions& options, TOutputStream& out) {
  const std::uint32_t seed = options.Seed ? *options.Seed : SystemTimeOfDay();
  if (!options.Seed) std::fprintf(stderr, "seed: %u\n", seed);
  // The run reseeds from its clock; a clock that reads the chosen seed makes
  // the run start from it.
  TPoemRandom random([seed] { return seed; });
  if (options.Format == TOutputFormat::Json) {
    TJsonRunWriter writer(out, options.TitleIndex, seed);
    GenerationRun(options.TitleIndex, options.Count, writer, random);
  } else {
    TTextRunWriter writer(out);
    GenerationRun(options.TitleIndex, options.Count, writer, random);
  }
}

// --verinfo: the ten text values of FILE's version record, read through the
// same component that fills the window's About page. Everything is read
// before anything is written, so an error leaves standard output empty.
int ShowVersionRecord(const std::string& path, TOutputStream& out) {
  if (!TVersionRecordReader::IsAvailable(path)) {
    std::fprintf(stderr, "%s: no version information\n", path.c_str());
    return ExitNoVersionInfo;
  }
  std::string text;
  try {
    TKxFileVerInfo info(nullptr);
    info.SetFileName(path);
    for (const std::string_view name : TKxFileVerInfo::PropertyNames()) {
      if (name == "FileName") continue;
      text.append(name).append(": ").append(info.Property(name)).push_back('\n');
    }
  } catch (const TNoVersionInfoError& error) {
    std::fprintf(stderr, "%s: %s (%s)\n", path.c_str(), error.what(), error.Detail().c_str());
    return ExitVersionInfoError;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
    return ExitVersionInfoError;
  }
  out.Write(text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TCliOptions options;
  try {
    options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const TUsageError& error) {
    std::fprintf(stderr, "rhymell-cli: %s\n", error.what());
    return ExitUsage;
  }

  TOutputStream out(STDOUT_FILENO);
  try {
    switch (options.Mode) {
      case TMode::Help:
        out.Write(UsageText);
        break;
      case TMode::Version:
        out.WriteLine("rhymell-cli " RHYMELL_VERSION);
        break;
      case TMode::ListTitles:
        for (const auto& title : Titles) out.WriteLine(title.Title);
        break;
      case TMode::Run:
        RunPoems(options, out);
        break;
      case TMode::Grammar: {
        const int code = RunGrammarCommand(options, out);
        out.Flush();
        return code;
      }
      case TMode::VerInfo: {
        const int code = ShowVersionRecord(options.VerInfoPath, out);
        out.Flush();
        return code;
      }
    }
    out.Flush();
  } catch (const TPipeClosed&) {
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rhymell-cli: %s\n", error.what());
    return 1;
  }
  return 0;
}
