// What the window asks of the operating system beyond Qt, in one place per
// system: SystemCallsPosix.cpp on Linux, SystemCallsWindows.cpp on Windows.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace rhymell::ui {

// A whole file's bytes, or why it could not be read (the system's reason,
// in the user's language where Qt has it).
struct TFileBytes {
  QByteArray bytes;
  QString error;  // empty when the file was read
};

// Reads the file at `path`, a name as ProgramFilePath gives it: its bytes on
// Linux, where a folder's name need not be UTF-8; UTF-8 text on Windows.
TFileBytes ReadWholeFile(const std::string& path);

// Whether `c` ends a folder's name in a path ProgramFilePath gives: '/' on
// Linux; '\\' and '/' on Windows.
bool IsPathSeparator(char c);

// `path` with the system's own separators, as a message shows it to the user.
std::string NativePath(std::string path);

// The folder's name as Qt names files, for a document's base address.
QString QtFileName(const std::string& path);

// Whether the system's font configuration is worth loading on a thread of
// its own at start (fontconfig on Linux); LoadFontConfiguration loads it.
bool FontConfigurationLoadsApart();
void LoadFontConfiguration();

}  // namespace rhymell::ui
