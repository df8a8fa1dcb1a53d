// A program's X window driven from outside as a user drives it: keys pressed
// with xdotool, text read back through the real clipboard with xclip. The
// end-to-end tests of the Linux window and of the Windows one under Wine
// drive their windows the same way, through this.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include "tests/support/ToolProcess.h"

// Stops every check that follows in a test function once a helper failed.
#define CHECKED(call)                       \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)

class TXDesktopDriver {
 public:
  // The environment and the window are the test's own, read at each call:
  // a test starts several programs, each with a window of its own.
  TXDesktopDriver(const QProcessEnvironment& env, const QString& window, int toolWaitMs)
      : env_(env), window_(window), toolWaitMs_(toolWaitMs) {}

  TToolResult Tool(const QString& program, const QStringList& args, const QByteArray& input = {}) const {
    return RunTool(env_, program, args, input, toolWaitMs_);
  }

  // Key names as xdotool knows them, pressed in turn in the window, which
  // xdotool gives the X focus first and waits until it has it.
  void Keys(const QStringList& keys) const {
    const auto result =
        Tool("xdotool", QStringList{"windowfocus", "--sync", window_, "key", "--clearmodifiers"} + keys);
    QVERIFY2(result.Finished && result.ExitCode == 0, qPrintable("xdotool key " + keys.join(u' ')));
  }

  void Type(const QString& text) const {
    const auto result = Tool("xdotool", {"windowfocus", "--sync", window_, "type", "--clearmodifiers", "--", text});
    QVERIFY2(result.Finished && result.ExitCode == 0, qPrintable("xdotool type " + text));
  }

  // Replaces the text of the field that has the focus.
  void TypeCount(const QString& text) const {
    CHECKED(Keys({"ctrl+a", "BackSpace"}));
    Type(text);
  }

  QString ClipboardText() const {
    const auto result = Tool("xclip", {"-o", "-selection", "clipboard"});
    return result.Finished && result.ExitCode == 0 ? result.Out : QString();
  }

  // What `keys` put on the clipboard. A marker put there first tells a fresh
  // copy from an old one, and a lost key from a slow program: the marker
  // stays. Windows' line ends are read as one line end.
  void CopiedText(const QStringList& keys, QString& text, int waitMs) const {
    const QString marker = QStringLiteral("clipboard before the copy");
    QVERIFY(Tool("xclip", {"-i", "-selection", "clipboard"}, marker.toUtf8()).Finished);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardText(), marker, waitMs);
    CHECKED(Keys(keys));
    QTRY_VERIFY2_WITH_TIMEOUT(!(text = ClipboardText()).isEmpty() && text != marker,
                              qPrintable("keys lost: " + keys.join(u' ') +
                                         " copied nothing (the focus was not where the keys go, or the program did "
                                         "not take them)"),
                              waitMs);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }

 private:
  const QProcessEnvironment& env_;
  const QString& window_;
  const int toolWaitMs_;
};
