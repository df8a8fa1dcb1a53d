#include <QFile>

#include "ui/SystemCalls.h"

namespace rhymell::ui {

TFileBytes ReadWholeFile(const std::string& path) {
  // Names are UTF-8 on Windows (the program's own path is read as UTF-16 and
  // converted), which Qt opens through the wide file API.
  QFile file(QtFileName(path));
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {{}, file.errorString()};
  return {bytes, {}};
}

QString QtFileName(const std::string& path) { return QString::fromStdString(path); }

// Windows' fonts come from the system's own font API, which Qt asks itself.
bool FontConfigurationLoadsApart() { return false; }
void LoadFontConfiguration() {}

}  // namespace rhymell::ui
