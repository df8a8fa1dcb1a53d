// rhymell-cli: the poem generator without a window, for scripts and for
// reproducing a run from its seed.
#include <unistd.h>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "CliOptions.h"
#include "GenerationRun.h"
#include "OutputStream.h"
#include "PoemRandom.h"
#include "RunWriters.h"
#include "WordTables.h"

using namespace rhymell;
using namespace rhymell::cli;

namespace {

constexpr int ExitUsage = 2;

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
