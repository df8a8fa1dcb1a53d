#include "WebBrowser.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "Strings.h"
#include "TextFormat.h"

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
    const std::string message = rhymell::Format(
        QCoreApplication::translate(rhymell::strings::Context, rhymell::strings::SHelpCannotOpen.data()).toStdString(),
        {path.toStdString(), file.errorString().toStdString()});
    setPlainText(QString::fromStdString(message));
    return;
  }
  file.close();
  setSource(QUrl::fromLocalFile(path));
}
