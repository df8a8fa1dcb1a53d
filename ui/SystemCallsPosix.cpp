#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "text/FileOpen.h"
#include "ui/ErrorBox.h"
#include "ui/SystemCalls.h"

namespace rhymell::ui {

TFileBytes ReadWholeFile(const std::string& path) {
  // Opened by its bytes: Qt names files by UTF-8 text, and a folder whose
  // name is in another encoding cannot be named so.
  QFile file;
  const int fd = text::OpenForReading(path);
  if (fd < 0) return {{}, SystemReason(errno)};
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {{}, file.errorString()};
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {{}, file.errorString()};
  return {bytes, {}};
}

bool IsPathSeparator(char c) { return c == '/'; }

std::string NativePath(std::string path) { return path; }

QString QtFileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

bool FontConfigurationLoadsApart() { return true; }

// FcInit loads the configuration once per process; a later call, Qt's
// included, finds it loaded. fontconfig guards that load itself, so a second
// thread calling it meanwhile would load its own copy and drop it, never
// read half a configuration.
void LoadFontConfiguration() { FcInit(); }

}  // namespace rhymell::ui
