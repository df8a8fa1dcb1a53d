#include "ui/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace rhymell::ui {

// FcInit loads the configuration once per process; a later call, Qt's
// included, finds it loaded. fontconfig guards that load itself, so a second
// thread calling it meanwhile would load its own copy and drop it, never
// read half a configuration.
TFontConfigPreload::TFontConfigPreload() : thread_([] { FcInit(); }) {}

TFontConfigPreload::~TFontConfigPreload() { Join(); }

void TFontConfigPreload::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace rhymell::ui
