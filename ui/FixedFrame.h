// The window's frame as the layout fixes it, whatever the desktop does to
// it: its own size wherever it may keep it, its layout centred in a larger
// surface where a compositor imposes one, the whole frame centred on the
// screen when first shown, where the platform lets a program place its own
// window, and a title bar of its own, without a maximise button, where the
// program draws its frame itself (Wayland).
#pragma once

class QWidget;

namespace rhymell::ui {

// Watches `window`, a top-level widget whose fixed size is set, for the rest
// of its life; the controls directly on it keep their places relative to
// the layout's corner.
void KeepFixedFrame(QWidget* window);

}  // namespace rhymell::ui
