/*
 * Makes a short-lived X connection for each call and sends one message over it; a true result does
 * not tell whether the window manager acted on it.
 */
#include "tests/e2e/NetWmState.h"

#include <X11/Xlib.h>

namespace rhymell::testing {

bool RequestNetWmState(const std::string& display, unsigned long window, bool add, const char* state) {
  ::Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(connection, state, False));
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = 1;  // from a normal application
  // These masks deliver the event to clients that selected either on the root window, as a window
  // manager does.
  XSendEvent(connection, DefaultRootWindow(connection), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  // Waits until the server has processed the send, so successive calls, each on its own
  // connection, keep their order.
  XSync(connection, False);
  XCloseDisplay(connection);
  return true;
}

}  // namespace rhymell::testing
