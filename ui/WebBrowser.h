// The Help page's browser: opens a local HTML document on its own, after the
// window has first been painted, and follows the document's links.
#pragma once

#include <QTextBrowser>
#include <string>

namespace rhymell::ui {

class TWebBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TWebBrowser(QWidget* parent = nullptr);

  // Asks the browser to open a plain file-system path, given as the bytes
  // the system uses (any folder name, valid UTF-8 or not). The document
  // loads later, from the event loop, once the window is on screen, so that
  // it never holds up the first frame; a file that cannot be read is shown as
  // a short text naming the path and the reason.
  void Navigate(const std::string& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load(const std::string& path);

  std::string pendingPath_;
};

}  // namespace rhymell::ui
