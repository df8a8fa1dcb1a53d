#include "ui/WebBrowser.h"

#include <fcntl.h>
#include <unistd.h>

#include <QEvent>
#include <QFile>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <utility>

#include "ui/ErrorBox.h"
#include "ui/StringTable.h"

namespace rhymell::ui {

TWebBrowser::TWebBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(true);
  setOpenExternalLinks(true);
}

void TWebBrowser::Navigate(const std::string& path) {
  pendingPath_ = path;
  if (window()->isVisible()) {
    QTimer::singleShot(0, this, [this] { Load(std::exchange(pendingPath_, std::string())); });
    return;
  }
  window()->installEventFilter(this);
}

bool TWebBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::Paint) {
    window()->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { Load(std::exchange(pendingPath_, std::string())); });
  }
  return QTextBrowser::eventFilter(watched, event);
}

void TWebBrowser::Load(const std::string& path) {
  // Opened by its bytes: Qt names files by UTF-8 text, and a folder whose
  // name is in another encoding cannot be named so.
  QFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int openError = errno;
  QByteArray html;
  if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) html = file.readAll();
  if (fd >= 0 && !file.isOpen()) ::close(fd);
  if (fd < 0 || file.error() != QFileDevice::NoError) {
    const std::string reason = (fd < 0 ? SystemReason(openError) : file.errorString()).toStdString();
    setPlainText(rhymell::ui::TrFormat(rhymell::strings::SHelpCannotOpen, {path, reason}));
    return;
  }
  // Relative links and pictures resolve against the document's folder,
  // where Qt can name it.
  document()->setBaseUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
  QStringDecoder decode(QStringConverter::encodingForHtml(html).value_or(QStringConverter::Utf8));
  setHtml(decode(html));
}

}  // namespace rhymell::ui
