// rhymell.exe as a Windows user meets it, under Wine, on the X server the
// Windows tests keep (tests/windows/display-fixture.sh): started by Wine,
// driven with real key events (xdotool), read back through the real
// clipboard (Wine hands the Windows clipboard to the X server's, which xclip
// reads), and ended with real exit codes.
//
// A run's seed is the time of day, so the poem read back is matched with
// this machine's own build: among the milliseconds in which the run can
// have started, the seed whose Linux rhymell-cli text is the window's text.
// Runs by this program's CTest entry in the Windows build, which sets:
//   RHYMELL_WINDOW_EXE          rhymell.exe
//   RHYMELL_WINE_COMMAND        the command line that runs a Windows program
//   RHYMELL_WINE_DISPLAY_FILE   the file naming the tests' X server
//   RHYMELL_LINUX_CLI           this machine's rhymell-cli
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "generator/WordTables.h"
#include "tests/support/XDesktopDriver.h"

namespace {

const QString TitlePattern = QStringLiteral("^Rhymell - Poetry Generator$");
// Guards against hangs, not timings: every wait ends, none is asserted on.
constexpr int ToolWaitMs = 20000;
constexpr int WindowWaitMs = 120000;  // a Wine program's first start on a busy machine
constexpr int ExitWaitMs = 30000;
constexpr int ClipboardWaitMs = 20000;

QString Setting(const char* name) { return qEnvironmentVariable(name); }

// Milliseconds since midnight UTC, the window's seed.
qint64 TimeOfDayMs() { return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay(); }

}  // namespace

class TestWineWindow : public QObject {
  Q_OBJECT

  QProcessEnvironment env;
  std::unique_ptr<QProcess> app;
  QString window;
  const TXDesktopDriver desktop{env, window, ToolWaitMs};

  TToolResult Tool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    return desktop.Tool(program, args, input);
  }

  QStringList TitledWindows() {
    return Tool("xdotool", {"search", "--onlyvisible", "--name", TitlePattern}).Out.split(u'\n', Qt::SkipEmptyParts);
  }

  // Starts rhymell.exe under Wine with the given NAME=VALUE settings and
  // waits for its one window to be shown and to hold the keyboard focus.
  void StartProgram(const QStringList& settings = {}, const QString& program = Setting("RHYMELL_WINDOW_EXE")) {
    app = std::make_unique<QProcess>();
    QProcessEnvironment programEnv = env;
    for (const QString& setting : settings) programEnv.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    app->setProcessEnvironment(programEnv);
    app->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QStringList command = Setting("RHYMELL_WINE_COMMAND").split(u' ', Qt::SkipEmptyParts);
    command << program;
    app->start(command.takeFirst(), command);
    QVERIFY2(app->waitForStarted(ToolWaitMs), qPrintable(app->errorString()));
    // The window shown once, or the program gone: either ends the wait.
    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = TitledWindows()).size() == 1 || app->state() == QProcess::NotRunning,
                             WindowWaitMs);
    QVERIFY2(windows.size() == 1, qPrintable(QStringLiteral("no window (%1 titled windows); Wine said: %2")
                                                 .arg(windows.size())
                                                 .arg(QString::fromLocal8Bit(app->readAllStandardError()))));
    window = windows.constFirst();
    // Keys go where the X focus is: the window must hold it before the
    // first key is sent, or the key is lost.
    QTRY_VERIFY_WITH_TIMEOUT(Tool("xdotool", {"windowfocus", "--sync", window}).ExitCode == 0 &&
                                 Tool("xdotool", {"getwindowfocus"}).Out.trimmed() == window,
                             WindowWaitMs);
  }

  void Keys(const QStringList& keys) { desktop.Keys(keys); }
  void TypeCount(const QString& text) { desktop.TypeCount(text); }
  void CopiedText(const QStringList& keys, QString& text) { desktop.CopiedText(keys, text, ClipboardWaitMs); }

  void ExpectExit(int code) {
    QVERIFY2(app->waitForFinished(ExitWaitMs), "the program did not end");
    QCOMPARE(app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(app->exitCode(), code);
  }

  // The Linux rhymell-cli's lines for a seed, from the title line on.
  QStringList LinuxRun(quint32 seed, int title, int count) {
    const auto result = Tool(Setting("RHYMELL_LINUX_CLI"), {"--seed", QString::number(seed), "--title",
                                                            QString::number(title), "--count", QString::number(count)});
    if (!result.Finished || result.ExitCode != 0) return {};
    QStringList lines = result.Out.split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    const QString titleLine = '"' + QString::fromLatin1(rhymell::Titles[title].Title.data()) + '"';
    const qsizetype start = lines.indexOf(titleLine);
    return start < 0 ? QStringList() : lines.mid(start);
  }

 private slots:
  void initTestCase() {
    for (const char* tool : {"xdotool", "xclip"})
      QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(QString(tool) + " is not installed"));
    for (const char* name :
         {"RHYMELL_WINDOW_EXE", "RHYMELL_WINE_COMMAND", "RHYMELL_WINE_DISPLAY_FILE", "RHYMELL_LINUX_CLI"})
      QVERIFY2(!Setting(name).isEmpty(), qPrintable(QString(name) + " is not set"));
    QFile displayFile(Setting("RHYMELL_WINE_DISPLAY_FILE"));
    QVERIFY2(displayFile.open(QIODevice::ReadOnly), "the Windows tests' X server is not running");
    env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(displayFile.readAll()).trimmed());
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(name);
  }

  void cleanup() {
    if (app && app->state() != QProcess::NotRunning) {
      app->kill();
      app->waitForFinished(ExitWaitMs);
    }
    app.reset();
    window.clear();
  }

  // A run chosen and started by keys; the poem read back through the
  // clipboard is the Linux build's for the same seed, line for line.
  void runByKeysIsTheLinuxRun() {
    constexpr int title = 4;
    constexpr int count = 3;
    CHECKED(StartProgram());
    CHECKED(Keys({"ctrl+Tab", "Tab"}));  // the Generate page's title list
    CHECKED(Keys(QStringList(title, "Down") << "Tab"));
    CHECKED(TypeCount(QString::number(count)));
    const qint64 before = TimeOfDayMs();
    CHECKED(Keys({"ctrl+g"}));  // the run leaves the focus in the poem area
    QString text;
    CHECKED(CopiedText({"ctrl+a", "ctrl+c"}, text));
    const qint64 after = TimeOfDayMs();
    QStringList lines = text.split(u'\n');
    QVERIFY2(lines.size() > 6, qPrintable(text));
    const QStringList run = lines.mid(6);  // below the product header
    QCOMPARE(run.last(), QStringLiteral("[ %1 ] Poem Version(s) Generated").arg(count));

    // The run started between the key and the copy (a midnight in between
    // would wrap the clock: the test would say so by finding no seed).
    QList<quint32> seeds;
    for (qint64 seed = before; seed <= after; ++seed)
      if (LinuxRun(quint32(seed), title, count) == run) seeds << quint32(seed);
    QVERIFY2(
        seeds.size() >= 1,
        qPrintable(
            QStringLiteral("no seed from %1 to %2 gives the window's text:\n%3").arg(before).arg(after).arg(text)));

    CHECKED(Keys({"ctrl+n", "shift+Tab", "Escape"}));  // New, then Esc from the count field
    CHECKED(ExpectExit(0));
  }

  // The Help page shows the local document; the About page's comments are
  // the version resource's, read through the Windows version API.
  void helpAndAboutPages() {
    CHECKED(StartProgram());
    CHECKED(Keys({"ctrl+Tab", "ctrl+Tab", "Tab"}));  // the Help page's document
    QString help;
    CHECKED(CopiedText({"ctrl+a", "ctrl+c"}, help));
    QVERIFY2(help.contains(QStringLiteral("Rhymell")) && help.size() > 200, qPrintable(help.left(400)));
    CHECKED(Keys({"shift+Tab", "ctrl+Tab", "Tab"}));  // the About page's comments
    QString comments;
    CHECKED(CopiedText({"ctrl+a", "ctrl+c"}, comments));
    QVERIFY2(comments.startsWith(QStringLiteral("Rhymell is freeware.")), qPrintable(comments));
    CHECKED(Keys({"shift+Tab", "Escape"}));
    CHECKED(ExpectExit(0));
  }

  // The Exit button pressed from the keyboard ends the program with code 0.
  void exitButton() {
    CHECKED(StartProgram());
    CHECKED(Keys({"shift+Tab", "Return"}));  // from the page tabs back to Exit
    CHECKED(ExpectExit(0));
  }

  // Under a German Windows the window speaks German: a copy of the program
  // with no help beside it says so on its Help page, in German.
  void germanWindows() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath("rhymell.exe");
    QVERIFY(QFile::copy(Setting("RHYMELL_WINDOW_EXE"), copy));
    CHECKED(StartProgram({"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"}, copy));
    CHECKED(Keys({"ctrl+Tab", "ctrl+Tab", "Tab"}));  // the Help page's document
    QString help;
    CHECKED(CopiedText({"ctrl+a", "ctrl+c"}, help));
    QVERIFY2(help.startsWith(QStringLiteral("Das Hilfedokument ")) &&
                 help.contains(QStringLiteral("lässt sich nicht öffnen: ")),
             qPrintable(help));
    CHECKED(Keys({"shift+Tab", "Escape"}));
    CHECKED(ExpectExit(0));
  }
};

QTEST_GUILESS_MAIN(TestWineWindow)
#include "tst_WineWindow.moc"
