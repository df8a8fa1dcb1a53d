#include "ui/WebBrowser.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "ui/StringTable.h"

TWebBrowser::TWebBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(true);
  setOpenExternalLinks(true);
}

void TWebBrowser::Navigate(const QString& path) {
  pendingPath_ = path;
  if (window()->isVisible()) {
    QTimer::singleShot(0, this, [this] { Load(std::exchange(pendingPath_, QString())); });
    return;
  }
  window()->installEventFilter(this);
}

bool TWebBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::Paint) {
    window()->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { Load(std::exchange(pendingPath_, QString())); });
  }
  return QTextBrowser::eventFilter(watched, event);
}

void TWebBrowser::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    setPlainText(rhymell::ui::TrFormat(rhymell::strings::SHelpCannotOpen,
                                       {path.toStdString(), file.errorString().toStdString()}));
    return;
  }
  file.close();
  setSource(QUrl::fromLocalFile(path));
}
