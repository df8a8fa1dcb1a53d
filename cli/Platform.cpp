/*
 * Gives the program one set of calls for arguments, standard streams and writing on two kinds of
 * system. The Windows half converts UTF-16 arguments, sets the streams to binary and maps system
 * errors to errno; the other half goes nearly straight to POSIX. PrepareStandardStreams changes
 * process-wide state that later writes rely on, so it has to run before them.
 */
#include "cli/Platform.h"

#include <cerrno>

#ifdef _WIN32
// windows.h first: the other system headers build on its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdlib>
#else
#include <unistd.h>

#include <csignal>
#endif

namespace rhymell::cli {

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The length counts the terminating NUL, so 1 means an empty string and 0 a failed conversion;
  // both give "".
  if (length <= 1) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();  // the terminating NUL
  return text;
}

UINT consoleCodePage = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return args;
}

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  DWORD mode = 0;
  const bool console =
      GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
  // GetConsoleMode fails on a file or a pipe, so with both streams redirected the console's code
  // page is left alone.
  if (!console || GetConsoleOutputCP() == CP_UTF8) return;
  // Kept in a global because an atexit handler takes no arguments, and read before the change
  // below overwrites it.
  consoleCodePage = GetConsoleOutputCP();
  if (SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleCodePage);
}

// WriteFile itself rather than the C library's _write, which keeps neither
// the system's error nor a pipe's own errno.
long WriteSome(int fd, const char* data, std::size_t size) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  // A long has 32 bits on Windows, so a request is cut to 1 GiB to keep the count positive. The
  // caller has to loop for the rest.
  const DWORD chunk = size > 1u << 30 ? 1u << 30 : static_cast<DWORD>(size);
  DWORD written = 0;
  if (WriteFile(handle, data, chunk, &written, nullptr)) return static_cast<long>(written);
  switch (GetLastError()) {
    // Windows says 232 (no data) for a pipe whose reader has gone, Wine 233.
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
      errno = EPIPE;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
  return -1;
}

#else

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and starting at argv + 1 would put the range's
  // start past its end.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

#endif

}  // namespace rhymell::cli
