// The one way rhymell-cli reads a file that the user names: a words file, a
// grammar or a program whose version record is shown. Every kind goes through
// here, so that each takes standard input, pipes and FIFOs alike, each stops
// at its size limit while it reads, and each words a failure the same way.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rhymell::cli {

// The name that stands for standard input.
inline constexpr std::string_view StandardInputName = "-";

// A file that cannot be read or is not what its option takes. what() is the
// whole message after the program's name: "FILE: reason", FILE as
// DisplayName gives it.
class TFileError : public std::runtime_error {
 public:
  TFileError(std::string_view path, std::string_view reason);
};

// The file's name in messages: "standard input" for "-", otherwise the path
// with its control characters written out (a name can hold any byte but '/'
// and NUL, and a message must not move the terminal's cursor).
std::string DisplayName(std::string_view path);

// Reads the whole of `path` ("-" for standard input): a regular file, a pipe,
// a FIFO or anything else that reads as a stream. Throws TFileError with the
// system's own reason (strerror) when it cannot be opened or read, and "the
// file is larger than <maxBytes>" as soon as more than `maxBytes` arrive, so
// that an endless stream is never held whole.
std::string ReadInputFile(const std::string& path, std::size_t maxBytes);

}  // namespace rhymell::cli
