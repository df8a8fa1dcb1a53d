// What the benchmarks share: stopping with a message, the median of their
// runs, the verdict against a target, and running another program as a
// child whose wall time, processor time and peak memory are its own.
#pragma once

#include <fcntl.h>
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

namespace rhymell::bench {

using Clock = std::chrono::steady_clock;

// Prints "bench_NAME: what" on stderr and ends the benchmark with 1.
[[noreturn]] inline void Die(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

// The middle value; of an even number of values, the mean of the two middle ones.
inline double Median(std::vector<double> values) {
  if (values.empty()) Die("no values to take the median of");
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

struct TChild {
  double Seconds = 0;     // wall time from just before the child was started
  double CpuSeconds = 0;  // user and system time of the child
  long MaxRssKiB = 0;
  int ExitCode = 0;
};

// An argv for exec from args; the strings must outlive it.
inline std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits for the child `pid`, started at `start`, and returns whatever it
// exited with; dies only when it did not exit (a signal).
inline TChild WaitAny(pid_t pid, const std::string& program, Clock::time_point start) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Die("wait4 failed: " + std::string(std::strerror(errno)));
  if (!WIFEXITED(status)) Die(program + " did not exit");
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss, WEXITSTATUS(status)};
}

// The same, and dies unless the child exited with 0.
inline TChild Wait(pid_t pid, const std::string& program, Clock::time_point start) {
  const TChild child = WaitAny(pid, program, start);
  if (child.ExitCode != 0) Die(program + " did not exit with 0");
  return child;
}

// Runs args (args[0] a path) with stdout on /dev/null, and stderr too when
// `quietErrors`, and returns whatever it exited with. fork + exec rather than
// posix_spawn, so that the child's peak RSS is its own and not the
// high-water mark of this process.
inline TChild RunAny(const std::vector<std::string>& args, bool quietErrors = false) {
  auto argv = Argv(args);
  std::fflush(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) Die("fork failed: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0) _exit(127);
    if (quietErrors && dup2(devNull, STDERR_FILENO) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return WaitAny(pid, args[0], start);
}

// The same, and dies unless the program exited with 0.
inline TChild Run(const std::vector<std::string>& args, bool quietErrors = false) {
  const TChild child = RunAny(args, quietErrors);
  if (child.ExitCode != 0) Die(args[0] + " did not exit with 0");
  return child;
}

}  // namespace rhymell::bench
