// A label that acts as a link: underlined, with a hand cursor, answering a
// mouse click only (it never takes the keyboard focus).
#pragma once

#include <QLabel>

namespace rhymell::ui {

class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(QWidget* parent = nullptr);

  // Follows the link as a click does; a screen reader's action comes here.
  void Click() { emit clicked(); }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace rhymell::ui
