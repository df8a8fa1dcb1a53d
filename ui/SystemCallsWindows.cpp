#include <io.h>

#include <QFile>
#include <cerrno>

#include "text/FileOpen.h"
#include "ui/ErrorBox.h"
#include "ui/SystemCalls.h"

namespace rhymell::ui {

TFileBytes ReadWholeFile(const std::string& path) {
  // Names are UTF-8 here (the program's own path is read as UTF-16 and
  // converted); opened through the C library, so that a failure leaves its
  // error number and is worded as on Linux, in the user's language.
  const int fd = text::OpenForReading(path);
  if (fd < 0) return {{}, SystemReason(errno)};
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::_close(fd);
    return {{}, file.errorString()};
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {{}, file.errorString()};
  return {bytes, {}};
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

QString QtFileName(const std::string& path) { return QString::fromStdString(path); }

// Windows' fonts come from the system's own font API, which Qt asks itself.
bool FontConfigurationLoadsApart() { return false; }
void LoadFontConfiguration() {}

}  // namespace rhymell::ui
