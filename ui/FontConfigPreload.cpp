/*
 * Starts the load only if FontConfigurationLoadsApart() says so; Join does nothing when no thread
 * started or it was already joined.
 */
#include "ui/FontConfigPreload.h"

#include "ui/SystemCalls.h"

namespace rhymell::ui {

TFontConfigPreload::TFontConfigPreload() {
  if (FontConfigurationLoadsApart()) thread_ = std::thread(LoadFontConfiguration);
}

TFontConfigPreload::~TFontConfigPreload() { Join(); }

void TFontConfigPreload::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace rhymell::ui
