// A multi-line text field whose copies are plain text only: Copy in every
// form (the command, Ctrl+C, a context menu, a drag) hands over the selected
// text and nothing else, not the HTML, Markdown and ODF that Qt's text
// fields offer beside it.
#pragma once

#include <QPlainTextEdit>

namespace rhymell::ui {

class TMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent = nullptr);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace rhymell::ui
