#include "ui/TitleBar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/StringTable.h"

namespace rhymell::ui {

namespace {

constexpr int TextPadding = 5;  // above and below the title's line
constexpr int EdgeSpacing = 6;  // between the bar's left edge, the icon and the title
constexpr int IconSize = 16;

// A colour between the palette's window colour and its text colour: a shade
// that stands out on a light palette and a dark one alike.
QColor Shade(const QPalette& palette, int alpha) {
  QColor text = palette.color(QPalette::WindowText);
  text.setAlpha(alpha);
  return text;
}

enum class EGlyph { Minimise, Close };

// A title-bar button whose glyph is drawn as lines in the palette's text
// colour: sharp at every scale, and readable under a dark palette.
class TTitleButton final : public QAbstractButton {
 public:
  TTitleButton(EGlyph glyph, const QString& name, QWidget* parent) : QAbstractButton(parent), glyph_(glyph) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // Named for screen readers; no tool tip, as the window shows tool tips
    // on its tool bar's buttons alone.
    setAccessibleName(name);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    if (isDown() || underMouse()) painter.fillRect(rect(), Shade(palette(), isDown() ? 80 : 40));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5, Qt::SolidLine, Qt::RoundCap));
    const qreal side = height() * 0.36;
    const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    if (glyph_ == EGlyph::Close) {
      painter.drawLine(box.topLeft(), box.bottomRight());
      painter.drawLine(box.bottomLeft(), box.topRight());
    } else {
      painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
  }

 private:
  const EGlyph glyph_;
};

class TTitleBar final : public QWidget {
 public:
  explicit TTitleBar(QWidget* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(fontMetrics().height() + 2 * TextPadding);
    if (window->windowFlags() & Qt::WindowMinimizeButtonHint) {
      auto* minimise = new TTitleButton(EGlyph::Minimise, Tr(strings::SMinimiseButton), this);
      minimise->setObjectName(QStringLiteral("MinimiseButton"));
      connect(minimise, &QAbstractButton::clicked, window, &QWidget::showMinimized);
      buttons_.append(minimise);
    }
    auto* close = new TTitleButton(EGlyph::Close, Tr(strings::SCloseButton), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QAbstractButton::clicked, window, &QWidget::close);
    buttons_.append(close);
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange))
      update();
    return false;
  }

 protected:
  void resizeEvent(QResizeEvent* /*event*/) override {
    int right = width();
    for (auto it = buttons_.crbegin(); it != buttons_.crend(); ++it) {
      right -= height();
      (*it)->setGeometry(right, 0, height(), height());
    }
  }

  // The title is dimmed while another window has the keyboard.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return QWidget::event(event);
  }

  // The compositor moves the window while the button is held.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && window_->windowHandle()) window_->windowHandle()->startSystemMove();
  }

  // A title bar's double click maximises elsewhere; this window keeps its size.
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), Shade(palette(), 20));
    painter.fillRect(QRect(0, height() - 1, width(), 1), Shade(palette(), 60));
    const int iconTop = (height() - IconSize) / 2;
    const QIcon icon = window_->windowIcon();
    if (!icon.isNull()) icon.paint(&painter, QRect(EdgeSpacing, iconTop, IconSize, IconSize));
    PaintTitle(painter, EdgeSpacing + IconSize + EdgeSpacing);
  }

 private:
  // Centred on the bar as far as the icon and the buttons leave room for it,
  // and shortened with an ellipsis where they do not.
  void PaintTitle(QPainter& painter, int left) {
    const int buttonsLeft = width() - static_cast<int>(buttons_.size()) * height();
    const int room = std::max(0, 2 * std::min(width() / 2 - left, buttonsLeft - width() / 2));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QString title = painter.fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight, room);
    const QPalette::ColorGroup group = window_->isActiveWindow() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawText(QRect((width() - room) / 2, 0, room, height() - 1), Qt::AlignCenter, title);
  }

  QWidget* window_;
  QList<QAbstractButton*> buttons_;  // left to right
};

}  // namespace

QWidget* AddTitleBar(QWidget* window) { return new TTitleBar(window); }

}  // namespace rhymell::ui
