// A pair of arrows that steps a number shown in a separate line edit. The
// edit itself accepts any text; the arrows only ever write whole numbers.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace rhymell::ui {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  void SetRange(int min, int max);

  // The position, after taking over the associated edit's number when that
  // is a decimal whole number within the range.
  int Position();
  void SetPosition(int position);

  // Steps by `delta` within the range, stopping at either end, and writes
  // the new position into the associated edit.
  void Step(int delta);

  // The edit whose number the arrows step; Up and Down in it step too.
  void SetAssociate(QLineEdit* edit);

  // What a screen reader calls the two arrows.
  void SetArrowNames(const QString& up, const QString& down);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
  QLineEdit* associate_ = nullptr;
  int min_ = 1;
  int max_ = 500;
  int position_ = 1;
};

}  // namespace rhymell::ui
