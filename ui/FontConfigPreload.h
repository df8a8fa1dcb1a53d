// The system's font configuration, loaded on a thread of its own while the
// program connects to the display.
//
// Reading that configuration (fontconfig's XML files and caches) is the
// largest single piece of a Qt program's start-up here, about a third of the
// instructions to the first frame, and Qt does it only when the window first
// needs a font, after the connection to the display is made. Neither needs
// the other, so on a machine with a second core the window's first text
// waits only for what is left of the load.
#pragma once

#include <thread>

namespace rhymell::ui {

class TFontConfigPreload {
 public:
  TFontConfigPreload();   // starts the load
  ~TFontConfigPreload();  // joins it, if Join did not
  TFontConfigPreload(const TFontConfigPreload&) = delete;
  TFontConfigPreload& operator=(const TFontConfigPreload&) = delete;

  // Waits for the load to end. Called before the first window is built: Qt
  // then finds the configuration loaded instead of loading it a second time.
  void Join();

 private:
  std::thread thread_;
};

}  // namespace rhymell::ui
