#include "ui/FixedFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "ui/TitleBar.h"

namespace rhymell::ui {

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

class TFixedFrame final : public QObject {
 public:
  explicit TFixedFrame(QWidget* window) : QObject(window), window_(window), size_(window->size()) {
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isWindow()) places_.append({child, child->pos()});
    // A Wayland compositor may maximise or tile any window on its own
    // (weston's Super+Shift+M, a tiling layout), and xdg-shell then wants
    // the next frame exactly as large as it asks: a window held to its fixed
    // size cannot draw that frame, and the compositor ends the connection.
    // There the window takes any size the compositor imposes and shows its
    // layout centred in it (or from its top-left corner, in a surface smaller
    // than the layout: at 200% on a small screen); asked only for a new size,
    // as a drag on the frame's edge does, it keeps its own.
    if (OnWayland()) {
      window->setMinimumSize(0, 0);
      window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      DrawOwnTitleBar();
    }
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) Resized();
    if (watched == window_ && event->type() == QEvent::WindowStateChange && !OnWayland()) RefuseLargerStates();
    if (watched == window_ && event->type() == QEvent::Show && !native_) FirstShown();
    if (watched == native_ && native_->isExposed() && IsFrame(native_->frameMargins())) Framed();
    return false;
  }

 private:
  // Centred on first show, never above or left of the screen's corner. A
  // Wayland client cannot place its window: there the compositor does.
  void FirstShown() {
    native_ = window_->windowHandle();
    if (!native_ || OnWayland()) return;
    Centre();
    native_->installEventFilter(this);
  }

  // While the window manager builds its frame, Qt may read margins off a
  // frame window that is not in its place yet, even negative or as wide as
  // the window: those are no frame.
  bool IsFrame(const QMargins& margins) const {
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0 && margins.left() + margins.right() < size_.width() &&
           margins.top() + margins.bottom() < size_.height();
  }

  // A window manager adds its frame only once the window is mapped, and
  // tells its size then: the first centring, before that, centres the
  // client area alone, with the title bar above it. As soon as the frame is
  // known, the whole frame is centred, once. The frame is the native
  // window's: the widget's own record of it may still be the empty one it
  // read before the window manager answered. The frame's size may be known
  // before the window manager has taken the window in (openbox announces it
  // as soon as it is asked); a move asked for then is made on the bare
  // window, and the frame then put around it, up and left of the centre by
  // its own margins. So the centring waits until the window is shown in its
  // frame.
  void Framed() {
    native_->removeEventFilter(this);
    Centre();
  }

  void Centre() {
    const QScreen* screen = window_->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = native_->frameMargins();
    const QSize frame = window_->size().grownBy(margins);
    const QPoint corner(std::max(area.left(), area.left() + (area.width() - frame.width()) / 2),
                        std::max(area.top(), area.top() + (area.height() - frame.height()) / 2));
    native_->setPosition(corner + QPoint(margins.left(), margins.top()));
  }

  // Qt 6.4 draws a title bar of its own on a compositor that leaves the
  // frame to the window (weston, GNOME), and that bar always has a maximise
  // button, whatever the window's flags and size limits say: its buttons
  // are fixed in the decoration plugin, which only Qt's private interfaces
  // could replace. The window goes without Qt's frame there and draws its
  // own bar above the layout, with no maximise button. For a frameless
  // window Qt asks for no server-side decoration either (on a compositor
  // that offers one), so the bar stays the window's one title bar.
  void DrawOwnTitleBar() {
    bar_ = AddTitleBar(window_);  // with the buttons the window's hints ask for
    // Qt drops the frameless hint beside any hint for a title bar's parts.
    window_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    top_ = bar_->height();
    window_->resize(OwnSize());
    Resized();  // the bar across the top, the layout below it
  }

  // An X11 window manager may put any window in full screen on request
  // (_NET_WM_STATE_FULLSCREEN from a key binding, a pager or another
  // program; openbox grants it whatever the size hints say), and then shows
  // the fixed-size window in a corner of a black screen. The window cannot
  // be resized or maximised, so it leaves such a state as soon as it is put
  // in it, back to its own size and place. (On Wayland the compositor's
  // size is taken instead: see the constructor.)
  void RefuseLargerStates() {
    const Qt::WindowStates larger = Qt::WindowFullScreen | Qt::WindowMaximized;
    if (!(window_->windowState() & larger)) return;
    QMetaObject::invokeMethod(
        this, [this, larger] { window_->setWindowState(window_->windowState() & ~larger); }, Qt::QueuedConnection);
  }

  // The layout with the window's own title bar, if any, above it.
  QSize OwnSize() const { return size_.grownBy(QMargins(0, top_, 0, 0)); }

  void Resized() {
    const QWindow* native = window_->windowHandle();
    const bool sizedByCompositor = native && (native->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!sizedByCompositor && window_->size() != OwnSize()) {
      window_->resize(OwnSize());
      return;
    }
    if (bar_) bar_->setGeometry(0, 0, window_->width(), top_);
    const QPoint offset(std::max(0, (window_->width() - size_.width()) / 2),
                        top_ + std::max(0, (window_->height() - top_ - size_.height()) / 2));
    for (const auto& [child, place] : std::as_const(places_)) child->move(place + offset);
  }

  QWidget* window_;
  QWindow* native_ = nullptr;  // from the first show on
  const QSize size_;           // the layout's
  QWidget* bar_ = nullptr;     // the window's own title bar, where it draws one
  int top_ = 0;                // its height
  // The controls directly on the window, where the layout puts them.
  QList<std::pair<QWidget*, QPoint>> places_;
};

}  // namespace

void KeepFixedFrame(QWidget* window) { new TFixedFrame(window); }

}  // namespace rhymell::ui
