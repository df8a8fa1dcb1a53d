#include "ui/Memo.h"

#include <QEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace rhymell::ui {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QMimeData* TMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(textCursor().selection().toPlainText());
  return data;
}

void TMemo::ShowWholeLines() {
  wholeLines_ = true;
  FitWholeLines();
}

// Scrolled down, Qt places the lines a fraction of a pixel lower than the
// whole lines it scrolls by, and at 150% and 200% the descenders of the line
// above the first one shown reach the text area's top row: that row is
// painted over with the background, where the first line shown has no ink.
void TMemo::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (!wholeLines_ || verticalScrollBar()->value() == 0) return;
  QPainter painter(viewport());
  painter.fillRect(QRect(0, 0, viewport()->width(), 1), viewport()->palette().brush(viewport()->backgroundRole()));
}

// The room around the text area is the field's own, which the style fills
// with the palette's base colour: it takes the field's background instead,
// so that it looks one with the text area.
bool TMemo::event(QEvent* event) {
  const bool handled = QPlainTextEdit::event(event);
  if (wholeLines_ && event->type() == QEvent::Paint) {
    QPainter painter(this);
    const QRegion room = QRegion(contentsRect()) - viewport()->geometry();
    for (const QRect& part : room) painter.fillRect(part, palette().brush(backgroundRole()));
  }
  return handled;
}

void TMemo::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (wholeLines_) FitWholeLines();
}

void TMemo::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (wholeLines_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) FitWholeLines();
}

// A plain text area scrolls by whole lines, and puts the document's margin
// above its first line only: the text starts at the margin, scrolled to the
// top, and at the area's top edge, scrolled down. The margin goes instead
// around the text area, where it stays whatever the scrolling; the text area
// is as tall as the whole lines that fit, and what is left over is shared
// above and below it.
void TMemo::FitWholeLines() {
  const qreal margin = document()->documentMargin();
  if (margin > 0) {
    padding_ = margin;
    document()->setDocumentMargin(0);
  }
  const int padding = static_cast<int>(std::ceil(padding_));
  // A line's height as the text area lays its lines out.
  QTextLayout probe(QStringLiteral("X"), document()->defaultFont());
  probe.beginLayout();
  QTextLine probeLine = probe.createLine();
  probeLine.setLeadingIncluded(true);
  probe.endLayout();
  const qreal line = probeLine.height();
  // One row more than the lines: scrolled down, Qt places the lines a
  // fraction of a pixel lower than at the top, and the last line's
  // descenders reach that row.
  const int room = contentsRect().height() - 2 * padding - 1;
  const int lines = line > 0 ? std::max(1, static_cast<int>(std::floor(room / line))) : 1;
  const int spare = std::max(0, room - static_cast<int>(std::ceil(lines * line)));
  setViewportMargins(padding, padding + spare / 2, padding, padding + spare - spare / 2);
}

}  // namespace rhymell::ui
