// A 500-version run, the most the window asks for, into an observer that only
// counts, against a floor in the same binary: the run's 4000 draws and a copy
// of the same bytes, with nothing else. The ratio says how much the run costs
// beyond the work it cannot avoid.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "generator/GenerationRun.h"

using namespace rhymell;
using rhymell::bench::Verdict;

namespace {

constexpr int Versions = 500;
constexpr int TitleIndex = 4;
constexpr std::uint32_t Seed = 45296789;
constexpr double TargetRatio = 2.0;

class TCountingObserver final : public RunObserver {
 public:
  std::size_t Lines = 0;
  std::size_t Bytes = 0;
  void AddLine(std::string_view line) override {
    ++Lines;
    Bytes += line.size();
  }
  void RunStarted(int) override {}
  void VersionDone(int) override {}
  void RunFinished(int) override {}
};

class TCollectingObserver final : public RunObserver {
 public:
  std::vector<std::string> Lines;
  void AddLine(std::string_view line) override { Lines.emplace_back(line); }
  void RunStarted(int) override {}
  void VersionDone(int) override {}
  void RunFinished(int) override {}
};

void SetVersionRate(benchmark::State& state) {
  state.counters["per_version"] = benchmark::Counter(static_cast<double>(state.iterations()) * Versions,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Run500(benchmark::State& state) {
  TPoemRandom random([] { return Seed; });
  for (auto _ : state) {
    TCountingObserver observer;
    GenerationRun(TitleIndex, Versions, observer, random);
    benchmark::DoNotOptimize(observer.Bytes);
  }
  SetVersionRate(state);
}

// The same eight draws per version, and every line of the same run copied
// into a reused buffer.
void BM_Floor500(benchmark::State& state) {
  TPoemRandom collectRandom([] { return Seed; });
  TCollectingObserver collected;
  GenerationRun(TitleIndex, Versions, collected, collectRandom);
  static constexpr int Ranges[8] = {10, 15, 21, 21, 10, 21, 15, 21};

  TPoemRandom random;
  std::string buffer;
  buffer.reserve(128);
  for (auto _ : state) {
    random.SetSeed(Seed);
    int drawn = 0;
    for (int version = 0; version < Versions; ++version)
      for (const int range : Ranges) drawn += random.DrawIndex(range);
    benchmark::DoNotOptimize(drawn);
    std::size_t bytes = 0;
    for (const auto& line : collected.Lines) {
      buffer.assign(line);
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
      bytes += buffer.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  SetVersionRate(state);
}

BENCHMARK(BM_Run500)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Floor500)->Repetitions(5)->ReportAggregatesOnly(true);

// Prints as usual and keeps each benchmark's median CPU time for the ratio.
// Colours only on a terminal, so that run-all.sh can pick out the summary.
class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  TMedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  std::map<std::string, double> Medians;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        Medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TMedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto run = reporter.Medians.find("BM_Run500");
  const auto floor = reporter.Medians.find("BM_Floor500");
  if (run == reporter.Medians.end() || floor == reporter.Medians.end()) return 0;  // filtered out
  const double ratio = run->second / floor->second;
  // Google Benchmark's default unit is the nanosecond.
  std::cout << std::fixed << std::setprecision(0) << "summary: generation run, " << Versions
            << " versions: " << run->second / Versions << " ns/version, floor " << floor->second / Versions
            << " ns/version, ratio " << std::setprecision(2) << ratio << "x (target <= " << std::setprecision(0)
            << TargetRatio << "x: " << Verdict(ratio <= TargetRatio) << ")\n";
  return 0;
}
