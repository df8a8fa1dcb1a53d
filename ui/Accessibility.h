// What a screen reader learns of the window: the interfaces through which
// Qt announces the window's own kinds of control, and the names of the
// controls that show no caption of their own.
#pragma once

namespace rhymell::ui {

// Announces the window as a frame, a link label as a link that can be
// followed (it takes no keyboard focus, so a screen reader's action is the
// keyboard user's way to it), and the help view as a document whose text can
// be read. Installed once per process; later calls do nothing.
void InstallAccessibleInterfaces();

}  // namespace rhymell::ui
