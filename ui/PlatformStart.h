// The start of the window system. When Qt cannot reach a display, or cannot
// start the window system QT_QPA_PLATFORM names, it prints its own diagnosis,
// advises reinstalling the program and aborts. From its
// construction until Started(), a TPlatformStart turns that end into one
// line of the program's own on stderr, in the user's language, and exit
// code 1, the code of a window that cannot be built. Qt's other messages of
// that time are held back and passed on once the application is up.
#pragma once

#include <QString>

namespace rhymell::ui {

class TPlatformStart {
 public:
  TPlatformStart();
  ~TPlatformStart();
  TPlatformStart(const TPlatformStart&) = delete;
  TPlatformStart& operator=(const TPlatformStart&) = delete;

  // The application is up: passes on what was held back, and leaves Qt's
  // messages to the handler they had before.
  void Started();
};

// The line the program ends with when the window system cannot start, in
// the language of the user's environment: the display variables that were
// tried, or, when QT_QPA_PLATFORM names a window system that is not the one
// of a display that is set, that setting and Qt's own reason (one line). No
// application object is needed.
QString StartFailureMessage(const QString& qtReason);

}  // namespace rhymell::ui
