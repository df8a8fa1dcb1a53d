#include "ui/Memo.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace rhymell::ui {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QMimeData* TMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(textCursor().selection().toPlainText());
  return data;
}

}  // namespace rhymell::ui
