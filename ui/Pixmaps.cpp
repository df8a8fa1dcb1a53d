#include "ui/Pixmaps.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

namespace rhymell::ui {

namespace {

// ":/glyphs/new.png" -> ":/glyphs/new@2x.png"
QString DoubleDensityPath(const QString& path) {
  QString dense = path;
  return dense.insert(dense.lastIndexOf(u'.'), QStringLiteral("@2x"));
}

void AddPixmaps(QIcon& icon, const QString& path, QIcon::Mode mode) {
  icon.addPixmap(ResourcePixmap(path), mode);
  if (qGuiApp->devicePixelRatio() <= 1) return;
  QPixmap dense = ResourcePixmap(DoubleDensityPath(path));
  dense.setDevicePixelRatio(2);
  icon.addPixmap(dense, mode);
}

}  // namespace

QPixmap ResourcePixmap(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);  // no plugin is asked
  return QPixmap::fromImage(reader.read());
}

QIcon ResourceIcon(const QString& path, const QString& activePath) {
  QIcon icon;
  AddPixmaps(icon, path, QIcon::Normal);
  if (!activePath.isEmpty()) AddPixmaps(icon, activePath, QIcon::Active);
  return icon;
}

QIcon ApplicationIcon() {
  QIcon icon;
  AddPixmaps(icon, QStringLiteral(":/icons/rhymell-16.png"), QIcon::Normal);
  AddPixmaps(icon, QStringLiteral(":/icons/rhymell.png"), QIcon::Normal);
  return icon;
}

}  // namespace rhymell::ui
