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

}  // namespace rhymell::ui
