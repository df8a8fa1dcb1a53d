// A request to the window manager to change a window's state, sent the way
// a pager, a key binding or another program sends it: an EWMH
// _NET_WM_STATE client message to the root window. Kept apart from the
// test's Qt code, because Xlib's headers define names that Qt uses.
#pragma once

#include <string>

namespace rhymell::testing {

// Asks the window manager on `display` to add (or remove) `state` (such as
// "_NET_WM_STATE_FULLSCREEN") to window `window`. False when the display
// cannot be opened.
bool RequestNetWmState(const std::string& display, unsigned long window, bool add, const char* state);

}  // namespace rhymell::testing
