// The few places where the window looks the same whatever the platform's
// style: group boxes draw their frame line through the middle of their
// caption, as the layout's positions assume, and the title list opens as a
// plain scrolling list rather than as a menu over the field. Everything else
// is drawn by the platform's style.
//
// A proxy style set on those widgets alone does this without a style sheet,
// which would put every control of the window through the style sheet
// engine and cost a noticeable part of the start-up.
#pragma once

#include <QProxyStyle>

namespace rhymell::ui {

class TWindowStyle final : public QProxyStyle {
 public:
  TWindowStyle();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

// The window's menus, whose items have neither pictures nor check marks: the
// column that the platform's style keeps for them at the left of every item
// would stay empty, so it is left out and the texts start at the margin.
class TPlainMenuStyle final : public QProxyStyle {
 public:
  TPlainMenuStyle();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;

 private:
  // The width of the empty column before an item's text; 0 where the base
  // style keeps none that is known.
  int EmptyColumn(const QStyleOption* option) const;
};

}  // namespace rhymell::ui
