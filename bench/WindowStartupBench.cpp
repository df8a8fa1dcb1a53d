// Start-up of the window program under Xvfb, seen from outside: the time from
// starting the process to the first frame it paints into its window, and the
// process's peak resident memory, next to a minimal Qt Widgets window
// measured in the same run the same way.
//
// The harness starts its own Xvfb and watches the root window for new
// top-level windows. Each one gets an XDamage object as soon as it is
// created; the first damage reported on a mapped one is the first painted
// frame. After a short settle the program is ended with SIGTERM, and wait4
// gives its peak memory.
//
//   bench_WindowStartup [RUNS [PROGRAM [MINIMAL]]]
//       default 11 runs of each, after one warm-up; PROGRAM instead of the
//       rhymell of this build, MINIMAL instead of its minimal window (the
//       Windows build writes a script of each that runs the .exe under
//       Wine: docs/benchmarks.md)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/XvfbServer.h"

extern char** environ;

using namespace rhymell::bench;

namespace {

constexpr const char* BuiltWindowPath = RHYMELL_WINDOW_PATH;
constexpr const char* MinimalWindowPath = RHYMELL_MINIMAL_WINDOW_PATH;
constexpr double TargetTimeRatio = 1.15;
constexpr double TargetRssRatio = 1.2;
constexpr auto Settle = std::chrono::milliseconds(300);
constexpr auto Timeout = std::chrono::seconds(20);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Windows of a program that has ended (or never were mapped) answer later
// requests with BadWindow or BadDamage; neither matters here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct TStart {
  double MapMs = 0;         // the first top-level window mapped
  double FirstPaintMs = 0;  // the first damage on a mapped top-level window
  long MaxRssKiB = 0;
  std::string FirstDamage;  // the first damaged area, in the window's geometry
};

class THarness {
 public:
  explicit THarness(const std::string& display) : display_(display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) Die("cannot connect to Xvfb on " + display);
    XSetErrorHandler(IgnoreXError);
    int damageError = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &damageError)) Die("the X server has no DAMAGE extension");
    int major = 0, minor = 0;
    XDamageQueryVersion(dpy_, &major, &minor);
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);

    char runtimeTemplate[] = "/tmp/bench-window-startup.XXXXXX";
    if (!mkdtemp(runtimeTemplate)) Die(std::string("cannot make a runtime folder: ") + std::strerror(errno));
    runtimeDir_ = runtimeTemplate;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      if (variable.starts_with("DISPLAY=") || variable.starts_with("QT_QPA_PLATFORM=") ||
          variable.starts_with("XDG_RUNTIME_DIR=") || variable.starts_with("WAYLAND_DISPLAY="))
        continue;
      env_.push_back(variable);
    }
    env_.push_back("DISPLAY=" + display_);
    env_.push_back("QT_QPA_PLATFORM=xcb");
    env_.push_back("XDG_RUNTIME_DIR=" + runtimeDir_);
  }

  ~THarness() {
    XCloseDisplay(dpy_);
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
  }

  TStart Measure(const char* program) {
    // Nothing left over from the previous program: the server has had a
    // moment to clean up after it, and its events are gone.
    usleep(50 * 1000);
    XSync(dpy_, True);
    std::map<Window, Damage> damages;
    std::set<Window> mapped;

    std::vector<char*> argv = {const_cast<char*>(program), nullptr};
    std::vector<char*> envp;
    for (auto& variable : env_) envp.push_back(variable.data());
    envp.push_back(nullptr);

    TStart result;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) Die(std::string("fork failed: ") + std::strerror(errno));
    if (pid == 0) {
      const int devNull = open("/dev/null", O_WRONLY);
      if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0) _exit(127);
      execve(program, argv.data(), envp.data());
      _exit(127);
    }

    const auto deadline = start + Timeout;
    bool painted = false;
    XEvent event;
    while (!painted) {
      if (!NextEvent(event, deadline)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Die(std::string(program) + " painted no window within " + std::to_string(Timeout.count()) + " s");
      }
      if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(dpy_)) {
        // Watched from its creation, so that no paint can slip in between the
        // window being mapped and the harness reacting to that.
        damages[event.xcreatewindow.window] = XDamageCreate(dpy_, event.xcreatewindow.window, XDamageReportNonEmpty);
        XFlush(dpy_);
      } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(dpy_)) {
        if (mapped.empty()) result.MapMs = Milliseconds(Clock::now() - start);
        mapped.insert(event.xmap.window);
        if (!damages.contains(event.xmap.window))
          damages[event.xmap.window] = XDamageCreate(dpy_, event.xmap.window, XDamageReportNonEmpty);
      } else if (event.type == damageEvent_ + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (mapped.contains(damage.drawable)) {
          result.FirstPaintMs = Milliseconds(Clock::now() - start);
          result.FirstDamage = std::to_string(damage.area.width) + "x" + std::to_string(damage.area.height) + " of " +
                               std::to_string(damage.geometry.width) + "x" + std::to_string(damage.geometry.height);
          painted = true;
        } else {
          XDamageSubtract(dpy_, damage.damage, None, None);
        }
      }
    }

    // Let it finish what it does after its first frame, then end it.
    const auto settled = Clock::now() + Settle;
    while (NextEvent(event, settled)) {
    }
    int status = 0;
    rusage usage{};
    if (waitpid(pid, &status, WNOHANG) != 0) Die(std::string(program) + " ended on its own during the settle");
    kill(pid, SIGTERM);
    if (wait4(pid, &status, 0, &usage) != pid) Die("wait4 failed");
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      Die(std::string(program) + " did not end cleanly on SIGTERM");
    result.MaxRssKiB = usage.ru_maxrss;
    for (const auto& [window, damage] : damages) XDamageDestroy(dpy_, damage);
    XSync(dpy_, True);
    return result;
  }

 private:
  // The next X event, or false once the deadline has passed.
  bool NextEvent(XEvent& event, Clock::time_point deadline) {
    while (!XPending(dpy_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left));
    }
    XNextEvent(dpy_, &event);
    return true;
  }

  std::string display_;
  Display* dpy_ = nullptr;
  int damageEvent_ = 0;
  std::string runtimeDir_;
  std::vector<std::string> env_;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
  if (runs < 1 || argc > 4) Die("usage: bench_WindowStartup [RUNS [PROGRAM [MINIMAL]]]");
  const char* windowProgram = argc > 2 ? argv[2] : BuiltWindowPath;
  const char* MinimalWindowPath = argc > 3 ? argv[3] : ::MinimalWindowPath;
  for (const char* program : {windowProgram, MinimalWindowPath})
    if (access(program, X_OK) != 0) Die(std::string("cannot run ") + program + ": " + std::strerror(errno));

  TXvfbServer xvfb;
  THarness harness(xvfb.Display());

  // One warm-up each (font cache, page cache), then alternate so that a busy
  // moment of the machine hits both alike.
  harness.Measure(MinimalWindowPath);
  harness.Measure(windowProgram);
  std::vector<TStart> minimal, window;
  for (int i = 0; i < runs; ++i) {
    minimal.push_back(harness.Measure(MinimalWindowPath));
    window.push_back(harness.Measure(windowProgram));
  }

  auto median = [](const std::vector<TStart>& starts, auto field) {
    std::vector<double> values;
    for (const auto& start : starts) values.push_back(static_cast<double>(start.*field));
    return Median(values);
  };
  const double minimalPaint = median(minimal, &TStart::FirstPaintMs);
  const double windowPaint = median(window, &TStart::FirstPaintMs);
  const double minimalRss = median(minimal, &TStart::MaxRssKiB) / 1024;
  const double windowRss = median(window, &TStart::MaxRssKiB) / 1024;
  const double rssRatio = windowRss / minimalRss;
  // The time ratio is the median of each alternating pair's own ratio,
  // which a change of the machine's load during the runs moves less than
  // the ratio of the two medians.
  std::vector<double> pairRatios;
  for (int i = 0; i < runs; ++i) pairRatios.push_back(window[i].FirstPaintMs / minimal[i].FirstPaintMs);
  const double timeRatio = Median(pairRatios);
  auto fastest = [](const std::vector<TStart>& starts) {
    double best = starts.front().FirstPaintMs;
    for (const auto& start : starts) best = std::min(best, start.FirstPaintMs);
    return best;
  };

  std::printf("under Xvfb %s, from process start; medians of %d runs each, alternating\n", xvfb.Display().c_str(),
              runs);
  std::printf("  %-16s %10s %14s %14s   %s\n", "program", "mapped", "first paint", "peak RSS",
              "first frame (last run)");
  std::printf("  %-16s %7.1f ms %11.1f ms %10.1f MiB   %s\n", "rhymell", median(window, &TStart::MapMs), windowPaint,
              windowRss, window.back().FirstDamage.c_str());
  std::printf("  %-16s %7.1f ms %11.1f ms %10.1f MiB   %s\n", "minimal window", median(minimal, &TStart::MapMs),
              minimalPaint, minimalRss, minimal.back().FirstDamage.c_str());
  std::printf("  first paint: fastest run rhymell %.1f ms, minimal window %.1f ms; ratio of the medians %.2fx\n",
              fastest(window), fastest(minimal), windowPaint / minimalPaint);
  std::printf(
      "summary: window start-up to first paint: rhymell %.0f ms, minimal window %.0f ms, "
      "median of the pairs' ratios %.2fx (target <= %.2fx: %s)\n",
      windowPaint, minimalPaint, timeRatio, TargetTimeRatio, Verdict(timeRatio <= TargetTimeRatio));
  std::printf(
      "summary: window start-up peak RSS: rhymell %.1f MiB, minimal window %.1f MiB, ratio %.2fx "
      "(target <= %.1fx: %s)\n",
      windowRss, minimalRss, rssRatio, TargetRssRatio, Verdict(rssRatio <= TargetRssRatio));
  return 0;
}
