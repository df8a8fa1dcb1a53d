// The application's default error handler: an error that escapes a command
// or handler is shown in a box, and the program goes on.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace rhymell::ui {

// Shown on the task bar, as the window's caption and on every error box.
inline constexpr char ApplicationTitle[] = "Rhymell - Poetry Generator";

// The message as the box shows it: a full stop is added when the last
// character sorts after "." (so "...!" or "...." stay as they are).
QString ErrorBoxText(const QString& message);

// What the box says about `error`, in the user's language: an error of the
// program's own whose text is an entry of the string table is shown as that
// entry's translation, a system error as the system's reason, translated by
// Qt where Qt knows it, after a translated lead-in. Any other error's text is
// shown as it is, UTF-8.
QString ErrorMessage(const std::exception& error);

// The system's reason for the error number `code` (errno), in the user's
// language where Qt's own translations have it.
QString SystemReason(int code);

// A modal box captioned with the application title, with an error icon and
// one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

// Runs `handler`; an exception escaping it goes to the error box.
template <class Handler>
void RunGuarded(QWidget* parent, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(parent, ErrorMessage(error));
  }
}

}  // namespace rhymell::ui
