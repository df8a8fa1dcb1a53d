// A 500-version Generate run in the real window, from the command to the end
// of the run with everything painted, against a floor measured in the same
// window in the same run: the same text set into the poem area in one call,
// and the same 500 repaints of the status line with the count. The ratio says
// what the window's way of showing a run costs beyond the painting the user
// has to see.
//
// Measured once on Qt's offscreen platform and once under a private Xvfb,
// each in a process of its own (the program starts itself for each).
//
//   bench_WindowRun [RUNS]                        default 15 runs of each, alternating
//   bench_WindowRun --measure RUNS [run|floor]    one platform, the one Qt picks
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "bench/XvfbServer.h"
#include "generator/PoemRandom.h"
#include "tests/ui/WindowControls.h"
#include "ui/Application.h"
#include "ui/Main.h"
#include "ui/StringTable.h"

extern char** environ;

using namespace rhymell;
using namespace rhymell::bench;

namespace {

constexpr int Versions = 500;
constexpr std::uint32_t Seed = 45296789;
constexpr double TargetRatio = 1.5;

// Counts the paints and paint requests anywhere in the application, so that
// Settle knows when nothing is left to paint.
// Settle knows when nothing is left to paint; it also counts the paints of
// the status line and the bar, to show that both do the painting they claim.
class TPaintWatch final : public QObject {
 public:
  int Count = 0;
  QObject* StatusPanel = nullptr;
  QObject* ProgressBar = nullptr;
  int StatusPaints = 0;
  int BarPaints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::UpdateLater ||
        type == QEvent::LayoutRequest)
      ++Count;
    if (type == QEvent::Paint) {
      if (watched == StatusPanel) ++StatusPaints;
      if (watched == ProgressBar) ++BarPaints;
    }
    return false;
  }
};

// Handles events until a pass paints nothing and requests no paint, then,
// under X, waits for the server to have drawn everything it was sent.
void Settle(TPaintWatch& watch) {
  do {
    watch.Count = 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } while (watch.Count > 0);
  // The offscreen platform also answers for the X11 interface, without a
  // connection.
  if (QGuiApplication::platformName() != u"xcb") return;
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* connection = x11->connection())
      std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class TWindowRun {
 public:
  TWindowRun() : random_([] { return Seed; }), form_(random_), controls_(form_) {
    qApp->installEventFilter(&watch_);
    watch_.StatusPanel = controls_.StatusPanel;
    watch_.ProgressBar = controls_.ProgressBar;
    form_.show();
    QElapsedTimer waited;
    waited.start();
    while (!form_.windowHandle() || !form_.windowHandle()->isExposed()) {
      if (waited.elapsed() > 20000) Die("the window was not shown within 20 s");
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    controls_.PageControl->setCurrentWidget(controls_.GenerateTabSheet);
    Settle(watch_);
    // The first run is a warm-up, and its text is what the floor sets and
    // what every later run has to show.
    Run();
    text_ = controls_.PoemMemo->toPlainText();
    if (controls_.PoemMemo->blockCount() < Versions * 6) Die("the run left too few lines in the poem area");
    New();
  }

  int Lines() const { return static_cast<int>(text_.count(u'\n')) + 1; }

  // The Generate command for 500 versions, until everything is painted. (Run
  // and Floor stay functions of their own, for callgrind --toggle-collect.)
  [[gnu::noinline]] double Run() {
    controls_.NumEdit->setText(QString::number(Versions));
    form_.UpdateActions();
    if (!controls_.GenerateAction->isEnabled()) Die("the Generate command is disabled for a count of 500");
    Settle(watch_);
    watch_.StatusPaints = watch_.BarPaints = 0;
    QElapsedTimer timer;
    timer.start();
    controls_.GenerateAction->trigger();
    Settle(watch_);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!text_.isEmpty() && controls_.PoemMemo->toPlainText() != text_) Die("a run showed another text than the first");
    CheckStatusPaints("run");
    return ms;
  }

  // The same text in one call and the same status line repaints, with the
  // status line and bar shown and hidden around them as in a run.
  [[gnu::noinline]] double Floor() {
    Settle(watch_);
    watch_.StatusPaints = watch_.BarPaints = 0;
    QElapsedTimer timer;
    timer.start();
    controls_.ProgressBar->show();
    controls_.StatusPanel->show();
    for (int number = 1; number <= Versions; ++number) {
      controls_.StatusPanel->setText(ui::TrFormat(strings::SStatusText, {number}));
      controls_.StatusPanel->repaint();
    }
    controls_.ProgressBar->hide();
    controls_.StatusPanel->clear();
    controls_.StatusPanel->hide();
    controls_.PoemMemo->setPlainText(text_);
    Settle(watch_);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    CheckStatusPaints("floor");
    return ms;
  }

  // How often the bar was painted in the last run or floor ("run", "floor").
  int BarPaints(const std::string& what) const {
    const auto found = barPaints_.find(what);
    return found == barPaints_.end() ? 0 : found->second;
  }

  void New() {
    form_.NewActionExecute(&form_);
    Settle(watch_);
  }

  // A status line that is not painted once per version would make either
  // side cheaper than it is.
  void CheckStatusPaints(const char* what) {
    if (watch_.StatusPaints < Versions)
      Die(std::string("the status line was painted ") + std::to_string(watch_.StatusPaints) + " times in the " + what +
          ", not once per version");
    barPaints_[what] = watch_.BarPaints;
    watch_.StatusPaints = 0;
    watch_.BarPaints = 0;
  }

 private:
  TPaintWatch watch_;
  TPoemRandom random_;
  TMainForm form_;
  TWindowControls controls_;
  QString text_;
  std::map<std::string, int> barPaints_;
};

int Measure(int argc, char** argv, int runs, const std::string& only) {
  QApplication app(argc, argv);
  ui::SetupApplication(app);

  TWindowRun window;
  std::vector<double> run, floor;
  for (int i = 0; i < runs; ++i) {
    if (only != "floor") {
      run.push_back(window.Run());
      window.New();
    }
    if (only != "run") {
      floor.push_back(window.Floor());
      window.New();
    }
  }

  const std::string platform = QGuiApplication::platformName().toStdString();
  if (only == "run" || only == "floor") {
    std::printf("%s, %s only: median %.1f ms of %d\n", platform.c_str(), only.c_str(),
                Median(only == "run" ? run : floor), runs);
    return 0;
  }
  const double runMs = Median(run);
  const double floorMs = Median(floor);
  const double ratio = runMs / floorMs;
  std::printf("%s: %d versions, %d lines; medians of %d runs each, alternating\n", platform.c_str(), Versions,
              window.Lines(), runs);
  std::printf("  %-58s %8.1f ms\n", "Generate command to everything painted", runMs);
  std::printf("  %-58s %8.1f ms\n", "floor: text in one call, 500 status repaints, painted", floorMs);
  std::printf("  the bar was painted %d times in a run, %d times in the floor\n", window.BarPaints("run"),
              window.BarPaints("floor"));
  std::printf(
      "summary: window Generate run, %d versions, %s: %.0f ms, floor %.0f ms, ratio %.2fx "
      "(target <= %.1fx: %s)\n",
      Versions, platform.c_str(), runMs, floorMs, ratio, TargetRatio, ratio <= TargetRatio ? "met" : "MISSED");
  return 0;
}

// Runs this program with --measure in an environment of its own and waits.
bool MeasureIn(const std::vector<std::string>& setVariables, int runs) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    if (!variable.starts_with("DISPLAY=") && !variable.starts_with("QT_QPA_PLATFORM=") &&
        !variable.starts_with("XDG_RUNTIME_DIR=") && !variable.starts_with("WAYLAND_DISPLAY="))
      env.push_back(variable);
  }
  env.insert(env.end(), setVariables.begin(), setVariables.end());
  std::vector<char*> envp;
  for (auto& variable : env) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string count = std::to_string(runs);
  std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>("--measure"),
                             const_cast<char*>(count.c_str()), nullptr};

  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) Die(std::string("fork failed: ") + std::strerror(errno));
  if (pid == 0) {
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) Die("waitpid failed");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::fprintf(stderr, "bench_WindowRun: the measurement with %s failed (%s %d)\n", setVariables.front().c_str(),
               WIFSIGNALED(status) ? "signal" : "exit code",
               WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--measure") == 0) {
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    const std::string only = argc > 3 ? argv[3] : "";
    if (runs < 1 || !(only.empty() || only == "run" || only == "floor"))
      Die("usage: bench_WindowRun --measure RUNS [run|floor]");
    return Measure(argc, argv, runs, only);
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  if (runs < 1) Die("usage: bench_WindowRun [RUNS]");

  // Qt warns on every start without a private runtime folder.
  char runtimeTemplate[] = "/tmp/bench-window-run.XXXXXX";
  if (!mkdtemp(runtimeTemplate)) Die(std::string("cannot make a runtime folder: ") + std::strerror(errno));
  const std::string runtime = std::string("XDG_RUNTIME_DIR=") + runtimeTemplate;

  bool ok = MeasureIn({"QT_QPA_PLATFORM=offscreen", runtime}, runs);
  {
    TXvfbServer xvfb;
    ok = MeasureIn({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.Display(), runtime}, runs) && ok;
  }
  std::error_code ignored;
  std::filesystem::remove_all(runtimeTemplate, ignored);
  return ok ? 0 : 1;
}
