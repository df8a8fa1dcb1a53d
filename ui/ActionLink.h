// Links a tool button to a command: the button shows the command's glyph and
// hint and runs it when clicked. The button follows the command's enabled
// flag only while the two agree, so a button that was disabled directly (the
// lock of a run) stays disabled until the flag changes again with the button
// in step.
#pragma once

#include <QObject>

class QAction;
class QToolButton;

namespace rhymell::ui {

class TActionLink : public QObject {
  Q_OBJECT

 public:
  TActionLink(QAction* action, QToolButton* button);

 private:
  void ActionChanged();

  QAction* action_;
  QToolButton* button_;
  bool flag_;  // the command's enabled flag as last seen
};

}  // namespace rhymell::ui
