/*
 * Turns PNG resources into pixmaps and icons. Icons are built through AddPixmaps, which reads each
 * file through ResourcePixmap. The deferred icon wraps an engine that calls ResourceIcon at the
 * first request and keeps the result. The screens' pixel ratio is read through qGuiApp, so the
 * application object must exist before pictures are loaded.
 */
#include "ui/Pixmaps.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <utility>

namespace rhymell::ui {

namespace {

// ":/glyphs/new.png" -> ":/glyphs/new@2x.png"
QString DoubleDensityPath(const QString& path) {
  QString dense = path;
  return dense.insert(dense.lastIndexOf(u'.'), QStringLiteral("@2x"));
}

void AddPixmaps(QIcon& icon, const QString& path, QIcon::Mode mode) {
  icon.addPixmap(ResourcePixmap(path), mode);
  // The ratio is checked once, as the picture is added: an icon filled while it is 1 gets no dense
  // picture later.
  if (qGuiApp->devicePixelRatio() <= 1) return;
  QPixmap dense = ResourcePixmap(DoubleDensityPath(path));
  // Marks the picture as two pixels per unit, so that 32x32 pixels count as 16x16 and match the
  // plain picture's size.
  dense.setDevicePixelRatio(2);
  icon.addPixmap(dense, mode);
}

// Reads its pictures into a plain icon the first time any is needed, and
// hands every request on to that icon.
class TDeferredIconEngine : public QIconEngine {
 public:
  TDeferredIconEngine(QString path, QString activePath) : path_(std::move(path)), activePath_(std::move(activePath)) {}

  QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  void virtual_hook(int id, void* data) override {
    // The size asked for here is in device pixels, while QIcon::pixmap multiplies its size by the
    // scale: 32x32 at scale 2 is passed on as 16x16 at 2.
    if (id != ScaledPixmapHook) return QIconEngine::virtual_hook(id, data);
    auto* request = static_cast<ScaledPixmapArgument*>(data);
    request->pixmap = Icon().pixmap(request->size / request->scale, request->scale, request->mode, request->state);
  }

 private:
  const QIcon& Icon() {
    // If no picture could be read the icon stays null, and the next request tries again.
    if (icon_.isNull()) icon_ = ResourceIcon(path_, activePath_);
    return icon_;
  }

  QString path_;
  QString activePath_;
  QIcon icon_;
};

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

QIcon DeferredResourceIcon(const QString& path, const QString& activePath) {
  // The QIcon takes ownership of the engine.
  return QIcon(new TDeferredIconEngine(path, activePath));
}

QIcon ApplicationIcon() {
  QIcon icon;
  AddPixmaps(icon, QStringLiteral(":/icons/rhymell-16.png"), QIcon::Normal);
  AddPixmaps(icon, QStringLiteral(":/icons/rhymell.png"), QIcon::Normal);
  return icon;
}

}  // namespace rhymell::ui
