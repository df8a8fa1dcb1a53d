#include "ui/WindowRunObserver.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>

#include "ui/StringTable.h"

namespace rhymell::ui {

namespace {

// Appends text (lines joined by "\n") as new last lines of the poem area.
void AppendLines(QPlainTextEdit* memo, const QString& lines) {
  QScrollBar* scroll = memo->verticalScrollBar();
  QTextCursor cursor(memo->document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  if (!memo->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(lines);
  cursor.endEditBlock();
  // Like a terminal: the newest lines are the ones in view.
  scroll->setValue(scroll->maximum());
}

}  // namespace

TWindowRunObserver::TWindowRunObserver(QPlainTextEdit* poemMemo, QProgressBar* progressBar, QLabel* statusPanel)
    : poemMemo_(poemMemo),
      progressBar_(progressBar),
      statusPanel_(statusPanel),
      statusPattern_(Tr(strings::SStatusText).toStdString()) {
  pending_.reserve(256 * 1024);
}

TWindowRunObserver::~TWindowRunObserver() { Flush(); }

void TWindowRunObserver::AddLine(std::string_view line) {
  if (hasPending_) pending_ += u'\n';
  pending_ += QLatin1StringView(line.data(), static_cast<qsizetype>(line.size()));
  hasPending_ = true;
}

void TWindowRunObserver::RunStarted(int count) {
  // A range of 0..0, or one whose maximum lies below its minimum, turns the
  // bar into an animated busy indicator; a count below 1 gets an empty bar.
  progressBar_->setMinimum(0);
  progressBar_->setMaximum(std::max(count, 1));
  progressBar_->setValue(0);
  progressBar_->show();
  statusPanel_->show();
}

void TWindowRunObserver::VersionDone(int number) {
  progressBar_->setValue(progressBar_->value() + 1);
  statusPanel_->setText(QString::fromStdString(Format(statusPattern_, {number})));
  statusPanel_->repaint();
}

void TWindowRunObserver::RunFinished(int) {
  progressBar_->hide();
  statusPanel_->clear();
  statusPanel_->hide();
  Flush();
}

void TWindowRunObserver::Flush() {
  if (!hasPending_) return;
  AppendLines(poemMemo_, pending_);
  pending_.clear();
  hasPending_ = false;
}

}  // namespace rhymell::ui
