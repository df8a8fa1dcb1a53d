// The application as the program starts it: its title, desktop id, font,
// icon and translations. The program, the window tests and the benchmarks
// all start this way, so that they see the window the user sees.
#pragma once

class QApplication;

namespace rhymell::ui {

void SetupApplication(QApplication& app);

}  // namespace rhymell::ui
