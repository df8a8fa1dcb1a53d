/*
 * Loads a local HTML document without delaying the window's first frame. Navigate stores the path,
 * and a zero timer runs Load from the event loop. For a window not yet visible, the event filter
 * starts that timer at the first paint.
 */
#include "ui/WebBrowser.h"

#include <QEvent>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "ui/StringTable.h"
#include "ui/SystemCalls.h"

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
    // The filter sees the paint before the window does, so loading right here would hold it up.
    QTimer::singleShot(0, this, [this] { Load(std::exchange(pendingPath_, std::string())); });
  }
  return QTextBrowser::eventFilter(watched, event);
}

void TWebBrowser::Load(const std::string& path) {
  const TFileBytes html = ReadWholeFile(path);
  if (!html.error.isEmpty()) {
    setPlainText(rhymell::ui::TrFormat(rhymell::strings::SHelpCannotOpen, {path, html.error.toStdString()}));
    return;
  }
  // Relative links and pictures resolve against the document's folder,
  // where Qt can name it.
  document()->setBaseUrl(QUrl::fromLocalFile(QtFileName(path)));
  // The encoding found in the HTML wins; without one, the bytes are read as UTF-8.
  QStringDecoder decode(QStringConverter::encodingForHtml(html.bytes).value_or(QStringConverter::Utf8));
  setHtml(decode(html.bytes));
}

}  // namespace rhymell::ui
