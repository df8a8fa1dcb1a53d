// The window's own title bar, for a platform where the program draws its
// frame itself: the window's icon and title, and the buttons its flags ask
// for among minimise and close. It has no maximise button, since the window
// has a fixed size; a double click does nothing. A press elsewhere on the bar
// lets the compositor move the window. Its buttons never take the keyboard
// focus, so the window's tab order stays as the layout sets it.
#pragma once

class QWidget;

namespace rhymell::ui {

// Adds the bar to `window`, a frameless top-level, as a child of it; the
// caller places it at the window's top, at the height the bar has on
// return.
QWidget* AddTitleBar(QWidget* window);

}  // namespace rhymell::ui
