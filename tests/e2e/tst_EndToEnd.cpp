// The built window program as a user meets it: started as a process on an X
// server of the test's own (Xvfb), driven with real key events (xdotool), read
// back through the real clipboard (xclip), and ended with real exit codes.
//
// There is no window manager on that server, but for the one test of where
// the window's frame lands (openbox), so the window's close box and Alt+F4
// (both handled by a window manager) are not reachable from here; the Exit
// paths tried are Esc and the error box's button. The start without any
// display runs the program with none at all.
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "generator/WordTables.h"
#include "strings/BuildSettings.h"
#include "tests/e2e/NetWmState.h"
#include "tests/support/XDesktopDriver.h"

namespace {

const QString ProgramPath = QStringLiteral(RHYMELL_PROGRAM_PATH);
const QString ApplicationTitle = QStringLiteral("Rhymell - Poetry Generator");
const QString TitlePattern = QStringLiteral("^Rhymell - Poetry Generator$");

// Guards against hangs, not timings: every wait ends, none is asserted on.
constexpr int ToolWaitMs = 10000;
constexpr int WindowWaitMs = 30000;
constexpr int ExitWaitMs = 10000;
constexpr int ClipboardWaitMs = 10000;
constexpr unsigned NobodyId = 65534;  // Debian's "nobody" and "nogroup"
// The page tabs in the window (x, y of each tab's middle; the strip they lie
// in), where the layout puts them at 100% scale.
const QString TabsArea = QStringLiteral("175x24+8+8");
constexpr int TabsY = 20;
constexpr int AboutTabX = 34, GenerateTabX = 95, HelpTabX = 154;

const QStringList ProductHeader = {
    ApplicationTitle,       QStringLiteral("Version: " RHYMELL_VERSION),
    RHYMELL_COPYRIGHT_LINE, QStringLiteral(RHYMELL_COMPANY_NAME),
    "All Rights Reserved",  "",
};

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

}  // namespace

class TestEndToEnd : public QObject {
  Q_OBJECT

  QTemporaryDir runtimeDir;  // XDG_RUNTIME_DIR of everything started here
  QProcess xvfb;
  QProcessEnvironment env;
  std::unique_ptr<QProcess> app;
  std::unique_ptr<QProcess> windowManager;  // only where a test needs one
  QString window;                           // X window id of the program's window or box
  const TXDesktopDriver desktop{env, window, ToolWaitMs};

  TToolResult Tool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    return desktop.Tool(program, args, input);
  }

  // The visible windows captioned with the application title; an error box
  // carries the same caption as the main window.
  QStringList TitledWindows() {
    const auto found = Tool("xdotool", {"search", "--onlyvisible", "--name", TitlePattern});
    return found.Out.split(u'\n', Qt::SkipEmptyParts);
  }

  void StartProgram(const QString& path, const QStringList& args = {}) {
    app = std::make_unique<QProcess>();
    QProcessEnvironment programEnv = env;
    programEnv.insert("QT_QPA_PLATFORM", "xcb");
    app->setProcessEnvironment(programEnv);
    app->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    app->start(path, args);
    QVERIFY2(app->waitForStarted(ToolWaitMs), qPrintable(path + ": " + app->errorString()));
    const QDeadlineTimer deadline(WindowWaitMs);
    QStringList windows;
    while ((windows = TitledWindows()).size() != 1) {
      if (app->state() == QProcess::NotRunning || deadline.hasExpired())
        QFAIL(qPrintable(QStringLiteral("no window (%1 titled windows); the program said: %2; Xvfb said: %3")
                             .arg(windows.size())
                             .arg(QString::fromLocal8Bit(app->readAllStandardError()),
                                  QString::fromLocal8Bit(xvfb.readAllStandardError()))));
      QTest::qWait(50);
    }
    window = windows.constFirst();
  }

  // The page tabs as the X server shows them: raw RGB bytes, three a pixel.
  QByteArray TabsPicture() {
    QProcess grab;
    grab.setProcessEnvironment(env);
    grab.setStandardErrorFile(QProcess::nullDevice());
    grab.start("import", {"-window", window, "-crop", TabsArea, "+repage", "-depth", "8", "rgb:-"});
    if (!grab.waitForFinished(ToolWaitMs) || grab.exitCode() != 0) return {};
    return grab.readAllStandardOutput();
  }

  // The focus cue of the window's style (Fusion) is the one thing drawn in
  // the page tabs in a colour of its own, a blue; the rest is grey.
  static bool ShowsFocusCue(const QByteArray& picture) {
    for (qsizetype at = 0; at + 2 < picture.size(); at += 3) {
      const int red = static_cast<unsigned char>(picture[at]), blue = static_cast<unsigned char>(picture[at + 2]);
      if (blue - red > 24) return true;
    }
    return false;
  }

  // Gives the window the keyboard and waits until the program has taken it:
  // the window active, with the focus on the page tabs (where it is at the
  // start), which the focus cue on them shows. Before that, the window's
  // shortcuts would do nothing.
  void ReadyForKeys() {
    // The pointer away from the window, so that no hover shows in the tabs.
    QVERIFY(Tool("xdotool", {"mousemove", "0", "0"}).Finished);
    const auto focus = Tool("xdotool", {"windowfocus", "--sync", window});
    QVERIFY2(focus.Finished && focus.ExitCode == 0, "xdotool could not give the window the focus");
    QTRY_VERIFY2_WITH_TIMEOUT(ShowsFocusCue(TabsPicture()),
                              "the window did not take the keyboard: no focus cue on the page tabs", WindowWaitMs);
  }

  void Keys(const QStringList& keys) { desktop.Keys(keys); }
  void TypeCount(const QString& text) { desktop.TypeCount(text); }

  // The whole poem area as plain text, one entry per line, through Select
  // All and Copy in the program and the X clipboard. The poem area must have
  // the focus; the program answering proves that it still runs.
  void ReadPoemArea(QStringList& lines) {
    QString text;
    CHECKED(desktop.CopiedText({"ctrl+a", "ctrl+c"}, text, ClipboardWaitMs));
    lines = text.split(u'\n');
  }

  // The window's _NET_WM_STATE, as the window manager set it.
  QStringList WindowStates() {
    const QString out = Tool("xprop", {"-id", window, "_NET_WM_STATE"}).Out;
    static const QRegularExpression atom(QStringLiteral("_NET_WM_STATE_[A-Z_]+"));
    QStringList states;
    for (const QRegularExpressionMatch& match : atom.globalMatch(out)) states << match.captured(0);
    return states;
  }

  // The numbers of a property of the root window, as xprop prints them.
  QList<int> RootNumbers(const QString& property) {
    const QString out = Tool("xprop", {"-root", property}).Out;
    QList<int> numbers;
    static const QRegularExpression number(QStringLiteral("(?:= |, |# )(0x[0-9a-f]+|\\d+)"));
    for (const QRegularExpressionMatch& match : number.globalMatch(out)) numbers << match.captured(1).toInt(nullptr, 0);
    return numbers;
  }

  // The window's frame on the screen: its client area as the X server
  // places it, grown by the frame the window manager says it added.
  QRect FrameGeometry() {
    const QString info = Tool("xwininfo", {"-id", window}).Out;
    const QString extentsOut = Tool("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}).Out;
    static const QRegularExpression field(
        QStringLiteral("(Absolute upper-left X|Absolute upper-left Y|Width|Height):\\s+(-?\\d+)"));
    QList<int> client;
    for (const QRegularExpressionMatch& match : field.globalMatch(info)) client << match.captured(2).toInt();
    static const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch frame = extents.match(extentsOut);
    if (client.size() != 4 || !frame.hasMatch()) return {};
    const int left = frame.captured(1).toInt(), right = frame.captured(2).toInt();
    const int top = frame.captured(3).toInt(), bottom = frame.captured(4).toInt();
    return QRect(client[0] - left, client[1] - top, client[2] + left + right, client[3] + top + bottom);
  }

  void ExpectExit(int code) {
    QVERIFY2(app->waitForFinished(ExitWaitMs),
             "the program did not end: the key or click that ends it was lost, or went to a control that keeps it");
    QCOMPARE(app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(app->exitCode(), code);
  }

  // A run's lines as the poem area shows them below the product header.
  static void CheckRun(const QStringList& lines, int title, int count) {
    QCOMPARE(lines.mid(0, 6), ProductHeader);
    QCOMPARE(lines.size(), 6 + 2 + 6 * count + 1);
    QCOMPARE(lines[6], '"' + Latin1(rhymell::Titles[title].Title) + '"');
    QCOMPARE(lines[7], QString(38, u'='));
    const QString closing = "      " + Latin1(rhymell::Titles[title].Closing);
    for (int version = 1; version <= count; ++version) {
      const QStringList poem = lines.mid(8 + 6 * (version - 1), 6);
      QCOMPARE(poem[0], QStringLiteral("-%1-").arg(version));
      for (const QString& body : poem.mid(1, 3)) {
        QVERIFY2(!body.isEmpty() && body.front().isUpper(), qPrintable("body line: " + body));
        QVERIFY2(!body.endsWith(u' '), qPrintable("body line: " + body));
      }
      QCOMPARE(poem[4], closing);
      QCOMPARE(poem[5], QString());
    }
    QCOMPARE(lines.last(), QStringLiteral("[ %1 ] Poem Version(s) Generated").arg(count));
  }

  // openbox on the test's X server, managing it before the program starts.
  void StartWindowManager() {
    windowManager = std::make_unique<QProcess>();
    windowManager->setProcessEnvironment(env);
    windowManager->setStandardOutputFile(QProcess::nullDevice());
    windowManager->setStandardErrorFile(QProcess::nullDevice());
    // openbox runs its start-up command once it manages the screen; a
    // window mapped before that would be adopted where it already is.
    const QString ready = runtimeDir.filePath("openbox-ready");
    QFile::remove(ready);  // left by an earlier test
    windowManager->start("openbox", {"--sm-disable", "--startup", "touch " + ready});
    QVERIFY2(windowManager->waitForStarted(ToolWaitMs), qPrintable(windowManager->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready), WindowWaitMs);
  }

  // The program's window, with its frame, centred in the work area (`when`
  // says at which step, for the message).
  void ExpectFrameCentred(const QString& when) {
    const QList<int> area = RootNumbers("_NET_WORKAREA").mid(0, 4);
    QCOMPARE(area.size(), 4);
    QRect frame;
    const auto centred = [&] {
      frame = FrameGeometry();
      return frame.isValid() && frame.left() == area[0] + (area[2] - frame.width()) / 2 &&
             frame.top() == area[1] + (area[3] - frame.height()) / 2;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(centred(),
                              qPrintable(QStringLiteral("%9: frame %1,%2 %3x%4 in the work area %5,%6 %7x%8")
                                             .arg(frame.left())
                                             .arg(frame.top())
                                             .arg(frame.width())
                                             .arg(frame.height())
                                             .arg(area[0])
                                             .arg(area[1])
                                             .arg(area[2])
                                             .arg(area[3])
                                             .arg(when)),
                              WindowWaitMs);
    // A frame at all: the window manager's title bar is above the client.
    QVERIFY2(frame.height() > 353, qPrintable(QStringLiteral("frame height %1").arg(frame.height())));
  }

 private slots:
  void initTestCase() {
    for (const char* tool : {"Xvfb", "xdotool", "xclip", "import", "xprop"})
      QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(QString(tool) + " is not installed"));
    QVERIFY2(QFile::exists(ProgramPath), qPrintable(ProgramPath + " has not been built"));
    QVERIFY(runtimeDir.isValid());
    QVERIFY(QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Xvfb picks a free display itself and writes its number to stdout. By
    // default it resets whenever its last client leaves, and refuses
    // connections while it does: between two tool calls, for instance.
    xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24"});
    QVERIFY2(xvfb.waitForStarted(ToolWaitMs), qPrintable(xvfb.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), WindowWaitMs);
    const QString display = QString::fromLatin1(xvfb.readLine()).trimmed();
    QVERIFY2(!display.isEmpty(), "Xvfb named no display");

    env = QProcessEnvironment::systemEnvironment();
    env.remove("WAYLAND_DISPLAY");
    // No accessibility bus, whatever the desktop the tests run from: Qt's
    // bridge to it holds every key back for a round trip to the bus and
    // then hands it to the control that had the focus when it came, while
    // shortcuts act at once (tst_Accessibility paces its keys for that).
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
      env.remove(name);
    // The window's own look (Qt's Fusion style), whatever the desktop and
    // its theme: the focus cue is looked for in it.
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
      env.remove(name);
    env.insert("DISPLAY", ':' + display);
    env.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    QTRY_VERIFY_WITH_TIMEOUT(Tool("xdotool", {"getdisplaygeometry"}).ExitCode == 0, WindowWaitMs);
  }

  void cleanup() {
    if (app && app->state() != QProcess::NotRunning) {
      app->kill();
      app->waitForFinished(ExitWaitMs);
    }
    app.reset();
    window.clear();
    if (windowManager) {
      windowManager->terminate();
      if (!windowManager->waitForFinished(ExitWaitMs)) windowManager->kill();
      windowManager->waitForFinished(ExitWaitMs);
      windowManager.reset();
    }
  }

  void cleanupTestCase() {
    if (xvfb.state() == QProcess::NotRunning) return;
    xvfb.terminate();
    if (!xvfb.waitForFinished(ExitWaitMs)) {
      xvfb.kill();
      xvfb.waitForFinished(ExitWaitMs);
    }
  }

  // With no display to reach, or a window system set in QT_QPA_PLATFORM that
  // cannot start, the program ends at once: one line of its own on stderr,
  // in the desktop's language, naming what it tried (a display variable that
  // is not set is said to be so) or the setting and Qt's own reason; nothing
  // on stdout; and the code of a window that cannot be built, not an abort.
  // "@X11@" in a setting stands for the test's own X display, which works.
  void withoutDisplayEndsWithOneLine_data() {
    QTest::addColumn<QStringList>("settings");  // NAME=VALUE for the program
    QTest::addColumn<QString>("line");          // a regular expression for the whole line
    const QString advice = QRegularExpression::escape(
        QStringLiteral(" Start Rhymell on a desktop, or use rhymell-cli to write poems without a window."));
    const auto exactly = [](const QString& text) { return QRegularExpression::escape(text); };
    const QString settingAdvice = QRegularExpression::escape(
        QStringLiteral(". Unset QT_QPA_PLATFORM, or set it to one that this desktop offers."));
    QTest::newRow("no display variable")
        << QStringList{"LANG=C"}
        << exactly("rhymell: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.") + advice;
    QTest::newRow("German desktop") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=de"}
                                    << exactly(QStringLiteral(
                                           "rhymell: keine Anzeige gefunden: weder DISPLAY noch WAYLAND_DISPLAY ist "
                                           "gesetzt. Starten Sie Rhymell auf einem Desktop, oder schreiben Sie "
                                           "Gedichte ohne Fenster mit rhymell-cli."));
    QTest::newRow("an X display that does not answer")
        << QStringList{"LANG=C", "DISPLAY=:4711"}
        << exactly("rhymell: no display found at DISPLAY ':4711'; WAYLAND_DISPLAY is not set.") + advice;
    QTest::newRow("a Wayland display that does not answer")
        << QStringList{"LANG=C", "WAYLAND_DISPLAY=rhymell-gone", "QT_QPA_PLATFORM=wayland"}
        << exactly("rhymell: no display found at WAYLAND_DISPLAY 'rhymell-gone'; DISPLAY is not set.") + advice;
    QTest::newRow("both displays set, neither answers")
        << QStringList{"LANG=C", "DISPLAY=:4711", "WAYLAND_DISPLAY=rhymell-gone"}
        << exactly("rhymell: no display found at DISPLAY ':4711' or WAYLAND_DISPLAY 'rhymell-gone'.") + advice;
    // A display that works, but a platform setting that cannot start.
    QTest::newRow("a platform Qt does not know")
        << QStringList{"LANG=C", "DISPLAY=@X11@", "QT_QPA_PLATFORM=foo"}
        << exactly("rhymell: the window system set in QT_QPA_PLATFORM ('foo') cannot start: ") +
               exactly("Could not find the Qt platform plugin \"foo\" in \"\"") +
               "; Available platform plugins are: " + "[^;]*\\bxcb\\b[^;]*" + settingAdvice;
    QTest::newRow("Wayland without a Wayland display")
        << QStringList{"LANG=C", "DISPLAY=@X11@", "QT_QPA_PLATFORM=wayland"}
        << exactly("rhymell: the window system set in QT_QPA_PLATFORM ('wayland') cannot start: ") + "[^;]+" +
               exactly("; Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found") +
               "; Available platform plugins are: [^;]+" + settingAdvice;
    QTest::newRow("X11 with only a Wayland display")
        << QStringList{"LANG=C", "WAYLAND_DISPLAY=rhymell-wayland", "QT_QPA_PLATFORM=xcb"}
        << exactly("rhymell: the window system set in QT_QPA_PLATFORM ('xcb') cannot start: ") + "[^;]+" +
               exactly("; Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found") +
               "; Available platform plugins are: [^;]+" + settingAdvice;
    QTest::newRow("German, a platform Qt does not know")
        << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=de", "DISPLAY=@X11@", "QT_QPA_PLATFORM=foo"}
        << exactly("rhymell: das in QT_QPA_PLATFORM gesetzte Fenstersystem ('foo') kann nicht starten: ") + ".+" +
               exactly(". Entfernen Sie QT_QPA_PLATFORM, oder setzen Sie es auf eines, das dieser Desktop anbietet.");
  }

  void withoutDisplayEndsWithOneLine() {
    QFETCH(QStringList, settings);
    QFETCH(QString, line);
    QProcessEnvironment programEnv = env;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES", "XDG_SESSION_TYPE"})
      programEnv.remove(name);
    for (QString setting : settings) {
      setting.replace(QStringLiteral("@X11@"), env.value("DISPLAY"));
      programEnv.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess program;
    program.setProcessEnvironment(programEnv);
    program.start(ProgramPath, {});
    QVERIFY2(program.waitForFinished(ExitWaitMs), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.endsWith(u'\n') && said.count(u'\n') == 1, qPrintable("not one line: " + said));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(line)).match(said.chopped(1)).hasMatch(),
             qPrintable("the program said: " + said + "expected: " + line));
  }

  // Under a window manager the whole frame, title bar and borders included,
  // is centred in the screen's work area when the window first shows.
  void frameCentredUnderAWindowManager() {
    CHECKED(StartWindowManager());
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ExpectFrameCentred("shown"));
  }

  // A request to put the fixed-size window in full screen (a key binding of
  // the window manager's, a pager, another program) is refused: the window
  // stays at its size, centred, with its frame.
  void fullScreenRequestRefused() {
    CHECKED(StartWindowManager());
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ExpectFrameCentred("shown"));
    const std::string display = env.value("DISPLAY").toStdString();
    const unsigned long id = window.toULong();
    QVERIFY(rhymell::testing::RequestNetWmState(display, id, true, "_NET_WM_STATE_FULLSCREEN"));
    // The window manager answers requests in turn: once a second one shows,
    // it has answered the first.
    QVERIFY(rhymell::testing::RequestNetWmState(display, id, true, "_NET_WM_STATE_ABOVE"));
    QTRY_VERIFY_WITH_TIMEOUT(WindowStates().contains("_NET_WM_STATE_ABOVE"), WindowWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(!WindowStates().contains("_NET_WM_STATE_FULLSCREEN"),
                              qPrintable("the window is in full screen: " + WindowStates().join(u' ')), WindowWaitMs);
    CHECKED(ExpectFrameCentred("after the full-screen request"));
    const QString geometry = Tool("xdotool", {"getwindowgeometry", "--shell", window}).Out;
    QVERIFY2(geometry.contains("WIDTH=330\nHEIGHT=353"), qPrintable(geometry));
  }

  // First sight: the caption, the product header in the poem area, Esc kept
  // by the poem area and pressing Exit from the page tabs.
  void startAndEscape() {
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ReadyForKeys());
    QCOMPARE(Tool("xdotool", {"getwindowname", window}).Out.trimmed(), ApplicationTitle);

    // The About page is in front with the focus on the page tabs: one page
    // on, three tab stops on, is the poem area.
    CHECKED(Keys({"ctrl+Tab", "Tab", "Tab", "Tab"}));
    QStringList lines;
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, ProductHeader);

    CHECKED(Keys({"Escape"}));
    CHECKED(ReadPoemArea(lines));  // answers, so it still runs
    QCOMPARE(lines, ProductHeader);
    QCOMPARE(app->state(), QProcess::Running);

    CHECKED(Keys({"shift+Tab", "shift+Tab", "shift+Tab", "Escape"}));
    CHECKED(ExpectExit(0));
  }

  // The page tabs show their focus cue from the start, as after Tab and
  // Shift+Tab brought the focus back to them.
  void focusCueOnTheTabsFromTheStart() {
    CHECKED(StartProgram(ProgramPath));
    const auto focus = Tool("xdotool", {"windowfocus", "--sync", window});
    QVERIFY(focus.Finished && focus.ExitCode == 0);
    // Whatever shows first, once the program has taken the keyboard the
    // tabs look as they do after Tab and Shift+Tab: a key the program took
    // and what it drew for it (the comments box's own cue) come first.
    CHECKED(Keys({"Tab"}));
    QByteArray elsewhere;
    QTRY_VERIFY_WITH_TIMEOUT(!ShowsFocusCue(elsewhere = TabsPicture()) && !elsewhere.isEmpty(), WindowWaitMs);
    CHECKED(Keys({"shift+Tab"}));
    QByteArray back;
    QTRY_VERIFY2_WITH_TIMEOUT(ShowsFocusCue(back = TabsPicture()), "no focus cue on the tabs after Shift+Tab",
                              WindowWaitMs);
    cleanup();
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ReadyForKeys());  // the cue, without a key
    QCOMPARE(TabsPicture(), back);
  }

  // A click on a page tab puts the focus on the tabs, wherever it was: Esc
  // then presses Exit. The keys bring the focus to a field first; the
  // clipboard shows that they did.
  void clickOnATabThenEscapeExits_data() {
    QTest::addColumn<QStringList>("keys");  // from the page tabs at the start
    QTest::addColumn<QString>("field");     // what the keys reached, read through the clipboard
    QTest::addColumn<int>("tabX");
    QTest::newRow("poem area, About tab") << QStringList{"ctrl+Tab", "Tab", "Tab", "Tab"} << "poem" << AboutTabX;
    QTest::newRow("poem area, Help tab") << QStringList{"ctrl+Tab", "Tab", "Tab", "Tab"} << "poem" << HelpTabX;
    QTest::newRow("comments box, Generate tab") << QStringList{"Tab"} << "comments" << GenerateTabX;
    QTest::newRow("count field, About tab") << QStringList{"ctrl+Tab", "Tab", "Tab"} << "count" << AboutTabX;
  }
  void clickOnATabThenEscapeExits() {
    QFETCH(QStringList, keys);
    QFETCH(QString, field);
    QFETCH(int, tabX);
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ReadyForKeys());
    CHECKED(Keys(keys));
    QString copied;  // what the field holds: the keys reached it
    CHECKED(desktop.CopiedText({"ctrl+a", "ctrl+c"}, copied, ClipboardWaitMs));
    if (field == "poem") QCOMPARE(copied.split(u'\n'), ProductHeader);
    if (field == "count") QCOMPARE(copied, QStringLiteral("1"));
    if (field == "comments") QVERIFY2(copied.size() > 300, qPrintable(copied));

    const auto click =
        Tool("xdotool", {"mousemove", "--window", window, QString::number(tabX), QString::number(TabsY), "click", "1"});
    QVERIFY(click.Finished && click.ExitCode == 0);
    CHECKED(Keys({"Escape"}));
    CHECKED(ExpectExit(0));
  }

  // A user's whole session: a title and a count chosen with the keyboard, a
  // run, the lock after it, New, counts that must not run, Generate from
  // another page, and Esc to end.
  void generateSession() {
    constexpr int title = 5;
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ReadyForKeys());
    CHECKED(Keys({"ctrl+Tab", "Tab"}));  // the title list
    CHECKED(Keys(QStringList(title, "Down") << "Tab"));
    CHECKED(TypeCount("3"));
    CHECKED(Keys({"ctrl+g"}));  // the run leaves the focus in the poem area

    QStringList firstRun;
    CHECKED(ReadPoemArea(firstRun));
    CHECKED(CheckRun(firstRun, title, 3));

    // Locked: Ctrl+G again adds nothing.
    CHECKED(Keys({"ctrl+g"}));
    QStringList lines;
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, firstRun);

    CHECKED(Keys({"ctrl+n"}));
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, ProductHeader);

    // Above the spinner's range: Ctrl+G does nothing.
    CHECKED(Keys({"shift+Tab"}));  // the count field
    CHECKED(TypeCount("501"));
    CHECKED(Keys({"ctrl+g", "Tab"}));
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, ProductHeader);

    // Not a whole number: Ctrl+G does nothing and no error box opens. A box
    // would be modal and take the keys of the read that follows.
    CHECKED(Keys({"shift+Tab"}));
    CHECKED(TypeCount("abc"));
    CHECKED(Keys({"ctrl+g", "Tab"}));
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, ProductHeader);
    QCOMPARE(TitledWindows(), QStringList{window});

    // From the About page Ctrl+G brings the Generate page forward and runs
    // with the title still chosen.
    CHECKED(Keys({"shift+Tab"}));
    CHECKED(TypeCount("2"));
    CHECKED(Keys({"ctrl+Tab", "ctrl+Tab", "ctrl+g"}));  // Help, then About
    CHECKED(ReadPoemArea(lines));
    CHECKED(CheckRun(lines, title, 2));

    CHECKED(Keys({"ctrl+n"}));
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, ProductHeader);
    CHECKED(Keys({"shift+Tab", "Escape"}));  // from the count field
    CHECKED(ExpectExit(0));
  }

  // The focused Exit button is pressed by Return, keypad Enter and Space.
  void exitButtonPressedByKey_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("Return") << "Return";
    QTest::newRow("keypad Enter") << "KP_Enter";
    QTest::newRow("Space") << "space";
  }
  void exitButtonPressedByKey() {
    QFETCH(QString, key);
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ReadyForKeys());
    CHECKED(Keys({"shift+Tab", key}));  // from the page tabs back to Exit
    CHECKED(ExpectExit(0));
  }

  // Copy offers plain text only: no HTML, Markdown or ODF beside it.
  void copyOffersPlainTextOnly_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Ctrl+C") << QStringList{"ctrl+a", "ctrl+c"};
    QTest::newRow("pop-up menu") << QStringList{"ctrl+a", "Menu", "c"};
  }
  void copyOffersPlainTextOnly() {
    QFETCH(QStringList, keys);
    CHECKED(StartProgram(ProgramPath));
    CHECKED(ReadyForKeys());
    CHECKED(Keys({"ctrl+Tab", "Tab", "Tab", "Tab"}));  // the poem area
    QString copied;
    CHECKED(desktop.CopiedText(keys, copied, ClipboardWaitMs));
    QCOMPARE(copied.split(u'\n'), ProductHeader);

    const auto targets = Tool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
    QVERIFY(targets.Finished && targets.ExitCode == 0);
    const QStringList offered = targets.Out.split(u'\n', Qt::SkipEmptyParts);
    // The X11 selection's own targets, and plain text in its usual names.
    const QStringList plain = {
        "TARGETS",     "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "text/plain", "text/plain;charset=utf-8",
        "UTF8_STRING", "STRING",   "TEXT",      "COMPOUND_TEXT"};
    for (const QString& target : offered)
      QVERIFY2(plain.contains(target), qPrintable("offered: " + offered.join(u' ')));
    for (const char* needed : {"text/plain", "UTF8_STRING", "STRING"})
      QVERIFY2(offered.contains(needed), qPrintable(QString(needed) + " missing from " + offered.join(u' ')));
  }

  // A program file that its user may run but not read (mode 0711, owned by
  // another user) has a record that cannot be delivered: the window opens
  // with the About fields empty, as without a record.
  void unreadableProgramFileStartsWithoutRecord() {
    if (geteuid() != 0) QSKIP("needs root, to start the program as another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("rhymell");
    QVERIFY(QFile::copy(ProgramPath, copy));
    QVERIFY(QDir().mkdir(dir.filePath("help")));
    QVERIFY(QFile::copy(QFileInfo(ProgramPath).dir().filePath("help/rhymell.html"), dir.filePath("help/rhymell.html")));
    QVERIFY(chmod(qPrintable(copy), 0711) == 0);
    QVERIFY(chmod(qPrintable(dir.path()), 0711) == 0);

    // The other user gets a runtime folder of its own.
    QTemporaryDir otherRuntime;
    QVERIFY(otherRuntime.isValid());
    QVERIFY(chown(qPrintable(otherRuntime.path()), NobodyId, NobodyId) == 0);
    QProcessEnvironment saved = env;
    env.insert("XDG_RUNTIME_DIR", otherRuntime.path());
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    QVERIFY2(!setpriv.isEmpty(), "setpriv is not installed");
    CHECKED(StartProgram(setpriv, {"--reuid=" + QString::number(NobodyId), "--regid=" + QString::number(NobodyId),
                                   "--clear-groups", copy}));
    env = saved;
    const QString geometry = Tool("xdotool", {"getwindowgeometry", "--shell", window}).Out;
    QVERIFY2(geometry.contains("WIDTH=330\nHEIGHT=353"), qPrintable("not the main window: " + geometry));
    CHECKED(ReadyForKeys());
    CHECKED(Keys({"ctrl+Tab", "Tab", "Tab", "Tab"}));
    QStringList lines;
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, QStringList({"", "Version: ", "", "", "All Rights Reserved", ""}));
    CHECKED(Keys({"shift+Tab", "shift+Tab", "shift+Tab", "Escape"}));
    CHECKED(ExpectExit(0));
  }

  // A copy of the program with its record section replaced by objcopy. An
  // emptied section is an empty record, which is no record: the window opens
  // as without one. A damaged record cannot build the window: an error box,
  // and exit code 1 once it is closed.
  void replacedRecordSection_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("windowOpens");
    QTest::newRow("emptied") << QByteArray() << true;
    QTest::newRow("damaged") << QByteArray("not a version record ").repeated(8) << false;
  }
  void replacedRecordSection() {
    QFETCH(QByteArray, section);
    QFETCH(bool, windowOpens);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("rhymell");
    const QString sectionFile = dir.filePath("section.bin");
    QVERIFY(QFile::copy(ProgramPath, copy));
    QFile file(sectionFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(section);
    file.close();
    const auto objcopy = Tool(RHYMELL_OBJCOPY, {"--update-section", ".verinfo=" + sectionFile, copy});
    QVERIFY2(objcopy.Finished && objcopy.ExitCode == 0, "objcopy could not replace the .verinfo section");

    CHECKED(StartProgram(copy));
    const QString geometry = Tool("xdotool", {"getwindowgeometry", "--shell", window}).Out;
    QCOMPARE(geometry.contains("WIDTH=330\nHEIGHT=353"), windowOpens);
    if (!windowOpens) {
      CHECKED(Keys({"Return"}));
      CHECKED(ExpectExit(1));
      return;
    }
    CHECKED(ReadyForKeys());
    CHECKED(Keys({"ctrl+Tab", "Tab", "Tab", "Tab"}));
    QStringList lines;
    CHECKED(ReadPoemArea(lines));
    QCOMPARE(lines, QStringList({"", "Version: ", "", "", "All Rights Reserved", ""}));
    CHECKED(Keys({"shift+Tab", "shift+Tab", "shift+Tab", "Escape"}));
    CHECKED(ExpectExit(0));
  }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_EndToEnd.moc"
