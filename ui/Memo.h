// A multi-line text field whose copies are plain text only: Copy in every
// form (the command, Ctrl+C, a context menu, a drag) hands over the selected
// text and nothing else, not the HTML, Markdown and ODF that Qt's text
// fields offer beside it. Asked to, it shows whole lines only: no line cut
// at its bottom edge, wherever it is scrolled to.
#pragma once

#include <QPlainTextEdit>

namespace rhymell::ui {

class TMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent = nullptr);

  // From now on the text area is as tall as the whole lines that fit.
  void ShowWholeLines();

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitWholeLines();

  bool wholeLines_ = false;
  qreal padding_ = 0;  // around the text area, where the document's margin was
};

}  // namespace rhymell::ui
