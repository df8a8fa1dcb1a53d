// The Help page's browser: opens a local HTML document on its own, after the
// call that asks for it has returned, and follows the document's links.
#pragma once

#include <QTextBrowser>

class TWebBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TWebBrowser(QWidget* parent = nullptr);

  // Asks the browser to open a plain file-system path. The document loads
  // later, from the event loop; a file that cannot be read is shown as a
  // short text naming the path and the reason.
  void Navigate(const QString& path);

 private:
  void Load(const QString& path);
};
