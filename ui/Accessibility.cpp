/*
 * Tells screen readers what the program's own widgets are and lets them read and operate these.
 * Once the factory is installed, Qt calls it with an object and a class name, and it answers with
 * a matching interface or null, which leaves the choice to Qt. The interfaces keep no copy of
 * text, caret or selection: each call goes to the live widget.
 */
#include "ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <algorithm>

#include "ui/LinkLabel.h"
#include "ui/WebBrowser.h"

namespace rhymell::ui {

namespace {

class TFrameAccessible : public QAccessibleWidget {
 public:
  explicit TFrameAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

class TLinkAccessible : public QAccessibleWidget {
 public:
  explicit TLinkAccessible(TLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    // An accessible name set on the label wins over its visible text.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Label()->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // A disabled link ignores the press, as do action names other than the one offered above.
    if (name == pressAction() && widget()->isEnabled()) Label()->Click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The cast holds because the constructor takes nothing but a TLinkLabel.
  TLinkLabel* Label() const { return static_cast<TLinkLabel*>(widget()); }
};

// A read-only document: its text, the caret and the selection, read from the
// browser's own text document.
class TDocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TDocumentAccessible(QTextBrowser* browser) : QAccessibleWidget(browser, QAccessible::Document) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The text interface is the second base class, so its address differs from that of the object;
    // the cast must come before the conversion to void*, or callers would use the wrong pointer.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }

  void selection(int index, int* start, int* end) const override {
    // The browser has at most one selection, so any index but 0 reports an empty range, 0 to 0.
    const QTextCursor cursor = Browser()->textCursor();
    *start = index == 0 && cursor.hasSelection() ? cursor.selectionStart() : 0;
    *end = index == 0 && cursor.hasSelection() ? cursor.selectionEnd() : 0;
  }
  int selectionCount() const override { return Browser()->textCursor().hasSelection() ? 1 : 0; }
  // With a single cursor to hold it, an added selection replaces the current one.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    // textCursor() returns a copy, so the change shows only after setTextCursor.
    QTextCursor cursor = Browser()->textCursor();
    cursor.clearSelection();
    Browser()->setTextCursor(cursor);
  }
  void setSelection(int, int start, int end) override {
    QTextCursor cursor(Browser()->document());
    // The first call places the anchor and the second moves the caret away from it. A start of 5
    // and an end of 2 leave the caret at 2, while selection() reports 2 to 5.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    Browser()->setTextCursor(cursor);
  }
  int cursorPosition() const override { return Browser()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor cursor(Browser()->document());
    cursor.setPosition(position);
    Browser()->setTextCursor(cursor);
  }
  // `end` is exclusive: 2 to 5 gives three characters.
  QString text(int start, int end) const override { return PlainText().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(PlainText().size()); }
  QRect characterRect(int offset) const override {
    QTextCursor cursor(Browser()->document());
    // The count itself is allowed, as the caret can stand after the last character.
    cursor.setPosition(std::clamp(offset, 0, characterCount()));
    // cursorRect answers in viewport coordinates, so the mapping to the screen starts from the
    // viewport and not from the browser, whose frame would shift it.
    const QRect local = Browser()->cursorRect(cursor);
    return QRect(Browser()->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Browser()->cursorForPosition(Browser()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int start, int) override {
    // ensureCursorVisible scrolls to the caret, so the caret has to move first; this also drops a
    // selection.
    setCursorPosition(start);
    Browser()->ensureCursorVisible();
  }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    // The whole document is reported as one run without attributes.
    return {};
  }
  using QAccessibleWidget::text;

 private:
  QTextBrowser* Browser() const { return static_cast<QTextBrowser*>(widget()); }
  // Offsets count the document's characters, one per paragraph end as well.
  QString PlainText() const { return Browser()->document()->toPlainText(); }
};

// A plain frame is drawing, not a control: Qt announces it as a nameless
// "frame", the role of a window. A line between a tool bar's groups is a
// separator; a panel that only draws a border around another control is
// a filler, which screen readers pass over to what it holds.
class TPlainFrameAccessible : public QAccessibleWidget {
 public:
  // The role is chosen once, from the shape the frame has when the interface is created.
  explicit TPlainFrameAccessible(QFrame* frame)
      : QAccessibleWidget(frame, frame->frameShape() == QFrame::VLine || frame->frameShape() == QFrame::HLine
                                     ? QAccessible::Separator
                                     : QAccessible::Client) {}
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // The static casts below rely on this test.
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (className == QLatin1String("TMainForm")) return new TFrameAccessible(widget);
  // Qt asks again with the name of each base class, so a test for the name QFrame would also catch
  // labels and text views, which derive from it. The object's own meta-object tells them apart.
  if (object->metaObject() == &QFrame::staticMetaObject) return new TPlainFrameAccessible(static_cast<QFrame*>(widget));
  if (className == QLatin1String(TLinkLabel::staticMetaObject.className()))
    return new TLinkAccessible(static_cast<TLinkLabel*>(widget));
  if (className == QLatin1String(TWebBrowser::staticMetaObject.className()))
    return new TDocumentAccessible(static_cast<QTextBrowser*>(widget));
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  // The initialiser of a local static runs once, so repeated calls register the factory a single
  // time.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace rhymell::ui
