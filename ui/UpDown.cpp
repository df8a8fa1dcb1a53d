/*
 * Steps a bounded number by arrow buttons or by the Up and Down keys of an associated line edit.
 * Both routes end in Step, which first has Position take over what the user typed, then clamps the
 * sum and writes it back. SetRange and SetPosition change only the stored position, not the edit's
 * text.
 */
#include "ui/UpDown.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "generator/CountConversion.h"

namespace rhymell::ui {

namespace {

// Only the plain decimal form counts here; "$1F" converts as a count but is
// not a number the arrows would have written.
bool IsDecimal(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == u' ') ++start;
  const QStringView rest = QStringView(text).mid(start);
  return !rest.isEmpty() && rest[0] != u'$' && !rest.startsWith(u'x', Qt::CaseInsensitive) &&
         !rest.startsWith(u"0x", Qt::CaseInsensitive);
}

}  // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::SetRange(int min, int max) {
  min_ = min;
  // std::clamp needs a lower bound no greater than the upper, so a maximum below the minimum
  // collapses to the minimum.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

int TUpDown::Position() {
  // Text that is refused or out of range leaves the last position: with 1..500, position 7 and
  // "750" typed, an up step writes 8.
  if (associate_ && IsDecimal(associate_->text())) {
    if (const auto value = rhymell::TryStrToCount(associate_->text().toStdString());
        value && *value >= min_ && *value <= max_)
      position_ = *value;
  }
  return position_;
}

void TUpDown::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

void TUpDown::Step(int delta) {
  position_ = std::clamp(Position() + delta, min_, max_);
  if (associate_) associate_->setText(QString::number(position_));
}

void TUpDown::SetArrowNames(const QString& up, const QString& down) {
  up_->setAccessibleName(up);
  down_->setAccessibleName(down);
}

void TUpDown::SetAssociate(QLineEdit* edit) {
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (associate_) associate_->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Number pad arrows carry KeypadModifier. A handled key returns true, so it never reaches the
    // edit.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
      if (key->key() == Qt::Key_Up) return Step(+1), true;
      if (key->key() == Qt::Key_Down) return Step(-1), true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*) {
  // An odd height gives the spare pixel to the lower arrow: 25 splits into 12 and 13.
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace rhymell::ui
