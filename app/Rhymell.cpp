// The program entry: sets up the application, builds the one window and
// runs until it is closed.
#include <QApplication>
#include <exception>
#include <memory>

#include "ui/Application.h"
#include "ui/ErrorBox.h"
#include "ui/FontConfigPreload.h"
#include "ui/Main.h"
#include "ui/PlatformStart.h"

int main(int argc, char** argv) {
  rhymell::ui::TFontConfigPreload fonts;      // meanwhile the display is connected
  rhymell::ui::TPlatformStart platformStart;  // no display: one line of its own, exit code 1
  QApplication app(argc, argv);
  platformStart.Started();
  rhymell::ui::SetupApplication(app);

  fonts.Join();
  std::unique_ptr<TMainForm> MainForm;
  try {
    MainForm = std::make_unique<TMainForm>();
  } catch (const std::exception& error) {
    // The window could not be built: say why, and end with a failure code.
    rhymell::ui::ShowErrorBox(nullptr, rhymell::ui::ErrorMessage(error));
    return 1;
  }
  MainForm->show();
  return QApplication::exec();
}
