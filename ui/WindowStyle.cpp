#include "ui/WindowStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace rhymell::ui {

namespace {

// The frame's top edge lies this far below the box's top, halfway down the
// caption; the caption starts this far from the box's left edge and keeps
// the frame line this far off on either side.
constexpr int FrameTop = 6;
constexpr int CaptionLeft = 6;
constexpr int CaptionPadding = 2;
constexpr qreal CornerRadius = 2;

}  // namespace

TWindowStyle::TWindowStyle() : QProxyStyle(QApplication::style()->name()) {}

QRect TWindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                   const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || !box) return QProxyStyle::subControlRect(control, option, subControl, widget);
  const QRect frame = box->rect.adjusted(0, FrameTop, 0, 0);
  switch (subControl) {
    case SC_GroupBoxFrame:
      return frame;
    case SC_GroupBoxContents:
      return frame.adjusted(1, 1, -1, -1);
    case SC_GroupBoxLabel: {
      // A space's width of gap on either side of the caption, which holds
      // no spaces of its own (a screen reader would read them out).
      const int gap = box->fontMetrics.horizontalAdvance(u' ') + CaptionPadding;
      const QSize text(box->fontMetrics.horizontalAdvance(box->text) + 2 * gap, box->fontMetrics.height());
      return QRect(box->rect.topLeft() + QPoint(CaptionLeft, 0), text);
    }
    default:
      return QRect();
  }
}

void TWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
  // None of the window's boxes has a check box, so none is drawn.
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || !box) return QProxyStyle::drawComplexControl(control, option, painter, widget);
  const QRect label = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
  painter->save();
  // The frame line stops on either side of the caption.
  if (!box->text.isEmpty()) painter->setClipRegion(QRegion(box->rect) - label);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(box->palette.color(QPalette::Mid));
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(
      QRectF(subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget)).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius,
      CornerRadius);
  painter->restore();
  if (!box->text.isEmpty()) {
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic |
                      (styleHint(SH_UnderlineShortcut, box, widget) ? 0 : Qt::TextHideMnemonic);
    QPalette palette = box->palette;
    if (box->textColor.isValid()) palette.setColor(QPalette::WindowText, box->textColor);
    drawItemText(painter, label, flags, palette, box->state & State_Enabled, box->text, QPalette::WindowText);
  }
}

int TWindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  // A plain list that scrolls, showing as many titles as the list allows.
  if (hint == SH_ComboBox_Popup) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace rhymell::ui
