#include "ui/WindowStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace rhymell::ui {

namespace {

// The frame's top edge lies this far below the box's top, halfway down the
// caption; the caption starts this far from the box's left edge and keeps
// the frame line this far off on either side.
constexpr int FrameTop = 6;
constexpr int CaptionLeft = 6;
constexpr int CaptionPadding = 2;
constexpr qreal CornerRadius = 2;

// Qt's Fusion style keeps a column for a check mark or a picture before
// every menu item's text: at least this wide at 96 dpi, or 0.79 of the item's
// height, or as wide as the widest picture.
constexpr int FusionCheckColumn = 21;
constexpr qreal FusionCheckColumnPerHeight = 0.79;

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

TPlainMenuStyle::TPlainMenuStyle() : QProxyStyle(QApplication::style()->name()) {}

int TPlainMenuStyle::EmptyColumn(const QStyleOption* option) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!item || item->menuItemType == QStyleOptionMenuItem::Separator) return 0;
  if (baseStyle()->name() != QLatin1String("fusion")) return 0;
  const int minimum = qRound(FusionCheckColumn * item->fontMetrics.fontDpi() / 96.0);
  return std::max({static_cast<int>(item->rect.height() * FusionCheckColumnPerHeight), item->maxIconWidth, minimum});
}

void TPlainMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  const int column = element == CE_MenuItem ? EmptyColumn(option) : 0;
  if (column == 0) return QProxyStyle::drawControl(element, option, painter, widget);
  // Drawn as the base style draws it, moved left by the column and as much
  // wider, inside the item's own rectangle.
  QStyleOptionMenuItem item = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  painter->save();
  painter->setClipRect(item.rect, Qt::IntersectClip);
  painter->translate(-column, 0);
  item.rect.setRight(item.rect.right() + column);
  QProxyStyle::drawControl(element, &item, painter, widget);
  painter->restore();
}

QSize TPlainMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !menuItem) return result;
  // The item's rectangle is not laid out yet: its height is the one asked.
  QStyleOptionMenuItem item = *menuItem;
  item.rect.setHeight(result.height());
  result.rwidth() -= EmptyColumn(&item);
  return result;
}

}  // namespace rhymell::ui
