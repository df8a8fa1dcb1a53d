// rhymell-cli's tools for grammar authors (--count-outputs, --check,
// --symbols, --trace) on hostile grammars, as an adversary would write them:
// counts of thousands of digits, grammars of tens of megabytes, traces of
// hundreds of thousands of nodes. Each must run or stop on a budget within
// 5 s of CPU and within its memory budget + 32 MiB. The floor is the same
// grammar's plain load (--check of a grammar with nothing to report would
// still analyse it): what the tool adds to reading the file.
//
//   bench_GrammarTools
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "tests/support/HostileGrammars.h"

using namespace rhymell::bench;
using namespace rhymell::testing;

namespace {

constexpr double ToolCpuSeconds = 5.0;
constexpr long SlackKiB = 32 * 1024;

std::string WriteTemp(const std::string& text) {
  char path[] = "/tmp/bench_GrammarTools-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) Die("cannot make a temporary file");
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
    if (wrote <= 0) Die("cannot write the temporary file");
    at += static_cast<std::size_t>(wrote);
  }
  close(fd);
  return path;
}

// Tens of megabytes of symbols, each using the next and a misspelt name
// within some words: it loads in about 180 MiB.
std::string LargeGrammar(std::size_t bytes) {
  std::string text = R"({"origin": "#s0#")";
  for (long i = 0; text.size() < bytes; ++i)
    text += ",\"s" + std::to_string(i) + "\":[\"#s" + std::to_string(i + 1) +
            "# and then the long road wound on past #u" + std::to_string(i) + "# into the quiet hills\",\"x\"]";
  return text + "}";
}

struct TCase {
  const char* Label;
  std::function<std::string()> Grammar;
  std::vector<std::string> Args;  // after the program; "G" stands for the grammar's path
  long BudgetMiB;
};

}  // namespace

int main() {
  const std::vector<TCase> cases = {
      {"count: 500 products of 10^16384",
       [] { return HugeCountGrammar(500); },
       {"--grammar", "G", "--count-outputs"},
       256},
      {"count: 4,000 products of 10^16384, --max-work 1000",
       [] { return HugeCountGrammar(4000); },
       {"--grammar", "G", "--count-outputs", "--max-work", "1000"},
       256},
      {"count: 10,000 sums of 10^16384, --max-memory 16",
       [] { return OverTheDigitChain(10000, "[\"#s14#\", \"#s13#\"]"); },
       {"--grammar", "G", "--count-outputs", "--max-memory", "16", "--max-work", "1000000000000"},
       16},
      {"check: 40 MB grammar", [] { return LargeGrammar(40u << 20); }, {"--check", "G"}, 256},
      {"symbols: 40 MB grammar", [] { return LargeGrammar(40u << 20); }, {"--symbols", "G"}, 256},
      {"trace: 200,000 nodes, --max-memory 8", DeepTreeGrammar, {"--grammar", "G", "--trace", "--max-memory", "8"}, 8},
      {"trace: beside 300 kB kept per expansion, --max-memory 64",
       KeptPushesGrammar,
       {"--grammar", "G", "--trace", "--count", "1000", "--max-memory", "64"},
       64},
      {"check: a cycle of 20,000 symbols", [] { return CycleGrammar(20000); }, {"--check", "G"}, 256},
      {"symbols: a cycle of 3,000 symbols, --max-memory 16",
       [] { return CycleGrammar(3000); },
       {"--symbols", "G", "--max-memory", "16"},
       16},
      {"check: 400,000 findings, --max-memory 64",
       [] { return ManyFindingsGrammar(400000); },
       {"--check", "G", "--max-memory", "64"},
       64},
  };
  for (const TCase& c : cases) {
    const std::string path = WriteTemp(c.Grammar());
    std::vector<std::string> args{RHYMELL_CLI_PATH};
    for (const std::string& arg : c.Args) args.push_back(arg == "G" ? path : arg);
    const TChild child = RunAny(args, true);
    std::remove(path.c_str());
    const long rssTarget = c.BudgetMiB * 1024 + SlackKiB;
    const bool met = child.CpuSeconds < ToolCpuSeconds && child.MaxRssKiB < rssTarget && child.ExitCode <= 2;
    std::printf(
        "summary: grammar tools %s: %.2f s (%.2f s CPU), peak RSS %.1f MiB, exit %d (target < %.0f s CPU, < %ld MiB: "
        "%s)\n",
        c.Label, child.Seconds, child.CpuSeconds, child.MaxRssKiB / 1024.0, child.ExitCode, ToolCpuSeconds,
        rssTarget / 1024, Verdict(met));
  }
  return 0;
}
