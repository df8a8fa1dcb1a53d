// rhymell-cli writing a long run to /dev/null, against a floor measured in the
// same program run: the same bytes, rendered into memory first, written line
// by line to /dev/null by a plain buffered stdio loop. Also the peak resident
// memory of the process, next to the same program with nothing to write and
// to /bin/true.
//
//   bench_CliThroughput [COUNT [REPEATS]]    defaults: 1000000 versions, 5 repeats
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "generator/GenerationRun.h"

extern char** environ;

using namespace rhymell;
using namespace rhymell::bench;

namespace {

constexpr const char* CliPath = RHYMELL_CLI_PATH;
constexpr int TitleIndex = 4;
constexpr std::uint32_t Seed = 45296789;
constexpr double TargetRatio = 1.2;
constexpr long TargetRssKiB = 10 * 1024;

// The run's output exactly as rhymell-cli writes it, and the length of each line.
class TRenderingObserver final : public RunObserver {
 public:
  std::string Text;
  std::vector<std::uint32_t> LineLengths;
  void AddLine(std::string_view line) override {
    Text.append(line);
    Text.push_back('\n');
    LineLengths.push_back(static_cast<std::uint32_t>(line.size()));
  }
  void RunStarted(int) override {}
  void VersionDone(int) override {}
  void RunFinished(int) override {}
};

// Runs args with stdout on /dev/null, or on `stdoutFd` while the output is
// read from `readFd` into `captured`.
TChild Spawn(const std::vector<std::string>& args, int stdoutFd = -1, int readFd = -1,
             std::string* captured = nullptr) {
  auto argv = Argv(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd < 0) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, readFd);
  }
  const auto start = Clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Die("cannot start " + args[0] + ": " + std::strerror(error));

  if (captured) {
    close(stdoutFd);
    char chunk[1 << 16];
    for (ssize_t n; (n = read(readFd, chunk, sizeof chunk)) != 0;) {
      if (n < 0) Die(std::string("cannot read the output: ") + std::strerror(errno));
      captured->append(chunk, static_cast<std::size_t>(n));
    }
  }
  return Wait(pid, args[0], start);
}

// Peak resident memory of args, stdout on /dev/null. The kernel counts the
// memory a child shares with its parent until exec into the child's peak, so
// this must run while this process is still small (Run forks, which carries
// over only the parent's private pages, not its whole high-water mark as
// posix_spawn's shared memory does).
long PeakRssKiB(const std::vector<std::string>& args) { return Run(args).MaxRssKiB; }

double WriteFloor(const TRenderingObserver& rendered) {
  const auto start = Clock::now();
  std::FILE* devNull = std::fopen("/dev/null", "w");
  if (!devNull) Die("cannot open /dev/null");
  const char* line = rendered.Text.data();
  for (const std::uint32_t length : rendered.LineLengths) {
    std::fwrite(line, 1, length, devNull);
    std::fputc('\n', devNull);
    line += length + 1;
  }
  if (std::fclose(devNull) != 0) Die("cannot write /dev/null");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
  if (count < 1 || repeats < 1) Die("usage: bench_CliThroughput [COUNT [REPEATS]]");
  const std::vector<std::string> cli = {
      CliPath, "--seed", std::to_string(Seed), "--title", std::to_string(TitleIndex), "--count", std::to_string(count)};

  // Memory first, while this process is small (see PeakRssKiB).
  const long cliRssKiB = PeakRssKiB(cli);
  const long idleRssKiB = PeakRssKiB({CliPath, "--seed", "1", "--count", "0"});
  const long trueRssKiB = PeakRssKiB({"/bin/true"});

  TRenderingObserver rendered;
  TPoemRandom random([] { return Seed; });
  GenerationRun(TitleIndex, count, rendered, random);

  // The floor is only a floor if both write the same bytes.
  {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) Die("pipe failed");
    std::string output;
    output.reserve(rendered.Text.size());
    Spawn(cli, pipeFds[1], pipeFds[0], &output);
    close(pipeFds[0]);
    if (output != rendered.Text) Die("rhymell-cli wrote other bytes than the rendered run");
  }

  // Alternate the two so that a busy moment of the machine hits both alike.
  std::vector<double> floorSeconds, cliSeconds;
  for (int i = 0; i < repeats; ++i) {
    floorSeconds.push_back(WriteFloor(rendered));
    cliSeconds.push_back(Spawn(cli).Seconds);
  }

  const double floorMs = Median(floorSeconds) * 1e3;
  const double cliMs = Median(cliSeconds) * 1e3;
  const double ratio = cliMs / floorMs;
  const double megabytes = static_cast<double>(rendered.Text.size()) / 1e6;
  std::printf("%d versions, %zu lines, %.1f MB; medians of %d runs each\n", count, rendered.LineLengths.size(),
              megabytes, repeats);
  std::printf("  %-40s %8.1f ms  %6.0f MB/s\n", "rhymell-cli > /dev/null", cliMs, megabytes / cliMs * 1e3);
  std::printf("  %-40s %8.1f ms  %6.0f MB/s\n", "floor: stdio loop over rendered lines", floorMs,
              megabytes / floorMs * 1e3);
  std::printf("  peak RSS: rhymell-cli %ld KiB, with --count 0 %ld KiB, /bin/true %ld KiB\n", cliRssKiB, idleRssKiB,
              trueRssKiB);
  std::printf(
      "summary: rhymell-cli %d versions to /dev/null: %.0f ms, floor %.0f ms, ratio %.2fx (target <= %.1fx: %s)\n",
      count, cliMs, floorMs, ratio, TargetRatio, Verdict(ratio <= TargetRatio));
  std::printf(
      "summary: rhymell-cli peak RSS %.1f MiB, with --count 0 %.1f MiB, /bin/true %.1f MiB (target < 10 MiB: %s)\n",
      cliRssKiB / 1024.0, idleRssKiB / 1024.0, trueRssKiB / 1024.0, Verdict(cliRssKiB < TargetRssKiB));
  return 0;
}
