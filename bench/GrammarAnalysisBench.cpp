// The expected-size analysis of a grammar (grammar/Expectation.h) on a
// generated grammar of about 900 KB and 6,000 symbols: rings of 40 symbols
// that reach one another (each eliminated densely), one ring of 2,000 (too
// large to eliminate: iterated), three runaway rings, tags with modifiers
// and actions. Its time in process, median of REPEATS, beside loading the
// same grammar, which every grammar tool does first.
//
//   bench_GrammarAnalysis [REPEATS]    REPEATS default 9
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "grammar/Expectation.h"
#include "grammar/GrammarLoader.h"

using namespace rhymell::bench;
using namespace rhymell::grammar;

namespace {

constexpr double TargetSeconds = 0.2;
constexpr int Symbols = 6000;
constexpr int Ring = 40;
constexpr int BigRingStart = 3000, BigRingEnd = 5000;

// The ring a symbol belongs to: [first, end).
std::pair<int, int> RingOf(int i) {
  if (i >= BigRingStart && i < BigRingEnd) return {BigRingStart, BigRingEnd};
  const int first = i - i % Ring;
  return {first, first + Ring};
}

// Rings lead on to later rings, the last ones run away (their ring rule
// makes four copies of the next symbol, 4/3 on average), and nothing
// leads into those: most symbols keep finite figures.
constexpr int RunawayStart = Symbols - 3 * Ring;

std::string Generated() {
  const std::vector<std::string> words = {"ox", "sheep", "day", "fly", "umbrella", "unicorn", "box", "church"};
  const std::vector<std::string> modifiers = {"", ".s", ".a", ".ed", ".capitalize", ""};
  const auto word = [&](int i) { return words[static_cast<std::size_t>(i) % words.size()]; };
  std::string json = "{\"origin\": [\"#s0#\", \"#s1.capitalize#\"]";
  for (int i = 0; i < Symbols; ++i) {
    const auto [first, end] = RingOf(i);
    const int next = i + 1 < end ? i + 1 : first;
    const std::string modifier = modifiers[static_cast<std::size_t>(i) % modifiers.size()];
    std::string around = "the " + word(i) + " near #s" + std::to_string(next) + modifier + "#";
    for (int copy = 1; i >= RunawayStart && copy < 4; ++copy) around += " and #s" + std::to_string(next) + "#";
    std::string onward = word(i) + " by the " + word(i + 3);
    if (const int target = end + i % 7; target < RunawayStart && end < RunawayStart)
      onward += " #s" + std::to_string(target) + modifier + "# ";
    // An action now and then, whose key nothing reads.
    if (i % 50 == 0 && end + 3 < RunawayStart)
      onward += "[v" + std::to_string(i) + ":#s" + std::to_string(end + 3) + "#]";
    json += ",\n\"s" + std::to_string(i) + "\": [\"" + around + "\", \"" + onward + "\", \"" + word(i) +
            " at the end of it all\", \"a " + word(i + 1) + " and a " + word(i + 2) + " in the " + word(i + 5) +
            ", under the " + word(i + 6) + "\"]";
  }
  return json + "}";
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 9;
  if (repeats < 1) Die("usage: bench_GrammarAnalysis [REPEATS]");
  const std::string json = Generated();
  std::vector<double> loads, analyses;
  std::size_t runaway = 0, finite = 0;
  for (int r = 0; r < repeats; ++r) {
    const auto start = Clock::now();
    const TGrammar grammar = LoadGrammar(json);
    const auto loaded = Clock::now();
    TMemoryMeter memory(TBudgets{}.MemoryBytes, grammar.Bytes);
    const TExpectation expectation(grammar, memory);
    const auto analysed = Clock::now();
    loads.push_back(std::chrono::duration<double>(loaded - start).count());
    analyses.push_back(std::chrono::duration<double>(analysed - loaded).count());
    runaway = expectation.RunawayCycles().size();
    finite = 0;
    for (std::size_t s = 0; s < grammar.Symbols.size(); ++s)
      finite += expectation.Of(static_cast<int>(s)).Kind == TExpected::TKind::Finite;
  }
  const double analysis = Median(analyses), load = Median(loads);
  std::printf("generated grammar: %zu bytes, %d symbols; %zu runaway cycles, %zu symbols with finite figures\n",
              json.size(), Symbols + 1, runaway, finite);
  std::printf("  %-40s %8.4f s (median of %d)\n", "loading it", load, repeats);
  std::printf("  %-40s %8.4f s (median of %d)\n", "the expected-size analysis", analysis, repeats);
  std::printf("summary: grammar analysis of %.0f KB: %.3f s, %.1fx its loading (target < %.1f s: %s)\n",
              static_cast<double>(json.size()) / 1024, analysis, analysis / load, TargetSeconds,
              Verdict(analysis < TargetSeconds));
  return 0;
}
