// Contrast of colours as WCAG 2 defines it, and of rendered text against the
// background it is drawn on.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>

// Relative luminance of an sRGB colour.
inline double Luminance(const QColor& colour) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// From 1 (the same) to 21 (black on white); AA asks 4.5 of body text.
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of the image: the background text is drawn on.
inline QColor DominantColour(const QImage& image) {
  QHash<QRgb, int> counts;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) ++counts[rgb.pixel(x, y)];
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) best = it.key(), most = it.value();
  return QColor(best);
}

// The contrast of the image's text against its background: the pixel that
// stands out most from the dominant colour. The stems of hinted glyphs reach
// the full text colour, so this is the text colour's own contrast.
inline double RenderedTextContrast(const QImage& image) {
  const QColor background = DominantColour(image);
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, bool> seen;
  double best = 1.0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      if (!seen.contains(rgb.pixel(x, y))) {
        seen.insert(rgb.pixel(x, y), true);
        best = std::max(best, ContrastRatio(QColor(rgb.pixel(x, y)), background));
      }
  return best;
}
