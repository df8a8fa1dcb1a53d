#include "text/FileOpen.h"

#include <cerrno>

#ifdef _WIN32
// windows.h first: the other system headers build on its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#endif

namespace rhymell::text {

#ifdef _WIN32

namespace {

// The name as UTF-16, or empty when it is not UTF-8.
std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, wide.data(), length);
  wide.pop_back();
  return wide;
}

}  // namespace

// Windows has no FIFO that a name opens without a writer, so `fifo` changes
// nothing here.
int OpenForReading(const std::string& path, TFifoOpen) {
  const std::wstring name = Wide(path);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return -1;
  }
  return _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

#else

// Names are bytes on Linux, so any name is tried as it is (the empty one
// too: the system refuses it with ENOENT).
int OpenForReading(const std::string& path, TFifoOpen fifo) {
  // O_NOCTTY: a terminal named on the command line must not become the
  // process's controlling terminal.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (fifo == TFifoOpen::DoNotWait ? O_NONBLOCK : 0);
  return ::open(path.c_str(), flags);
}

#endif

}  // namespace rhymell::text
