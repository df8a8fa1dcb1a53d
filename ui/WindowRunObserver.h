// The window's side of a run: lines go into the poem area, progress into the
// bar and the status line.
//
// The lines are held back and written into the poem area in one piece when
// the run ends (or stops on an error), because inserting them one by one
// makes every status repaint also repaint the growing text area, which costs
// several times the whole run. What the user watches during the run, the bar
// and the status count, is painted after every version.
#pragma once

#include <QString>
#include <string>

#include "generator/GenerationRun.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace rhymell::ui {

class TWindowRunObserver final : public RunObserver {
 public:
  TWindowRunObserver(QPlainTextEdit* poemMemo, QProgressBar* progressBar, QLabel* statusPanel);
  // Writes out whatever the run handed over, also when it stopped early.
  ~TWindowRunObserver() override;

  void AddLine(std::string_view line) override;
  void RunStarted(int count) override;
  void VersionDone(int number) override;
  void RunFinished(int count) override;

 private:
  void Flush();

  QPlainTextEdit* poemMemo_;
  QProgressBar* progressBar_;
  QLabel* statusPanel_;
  std::string statusPattern_;  // looked up in the translation once a run
  QString pending_;
  bool hasPending_ = false;
};

}  // namespace rhymell::ui
