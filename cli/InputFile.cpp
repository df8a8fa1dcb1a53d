#include "cli/InputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/TextEscape.h"
#include "grammar/MessageText.h"
#include "text/FileOpen.h"

namespace rhymell::cli {

namespace {

// A stream whose length is not known is read in pieces that grow from the
// first size to the largest, so that a short one takes little memory and a
// long one few reads.
constexpr std::size_t FirstPieceBytes = 64 * 1024;
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

[[noreturn]] void FailWithErrno(const std::string& path, int error) { throw TFileError(path, std::strerror(error)); }

class TInput {
 public:
  explicit TInput(const std::string& path)
      : fd_(path == StandardInputName ? STDIN_FILENO : text::OpenForReading(path)), owned_(path != StandardInputName) {
    if (fd_ < 0) FailWithErrno(path, errno);
  }
  ~TInput() {
    if (owned_) ::close(fd_);
  }
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;

  // The size a regular file says it has, as a first guess; 0 for streams.
  std::size_t ExpectedBytes() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return 0;
    return static_cast<std::size_t>(status.st_size);
  }

  // Reads into `buffer` from `at` to its end; 0 at the end of the input.
  std::size_t Read(std::string& buffer, std::size_t at, const std::string& path) const {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data() + at, buffer.size() - at);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) FailWithErrno(path, errno);
    }
  }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

TFileError::TFileError(std::string_view path, std::string_view reason)
    : std::runtime_error(DisplayName(path) + ": " + std::string(reason)) {}

std::string DisplayName(std::string_view path) {
  return path == StandardInputName ? std::string("standard input") : EscapeControls(path);
}

std::string ReadInputFile(const std::string& path, std::size_t maxBytes) {
  const TInput input(path);
  // One byte past the limit is enough to know that the input is too large.
  // A regular file's own size is read as one piece; a stream in pieces,
  // joined once at the end, so that no growth copies what was
  // read and an endless stream stops with no more than the limit held.
  const std::size_t limit = maxBytes + 1;
  std::vector<std::string> pieces;
  std::size_t total = 0;
  const std::size_t expected = input.ExpectedBytes();
  for (std::size_t next = std::min(limit, expected > 0 ? expected + 1 : FirstPieceBytes);;) {
    std::string piece(next, '\0');
    std::size_t size = 0;
    while (size < piece.size()) {
      const std::size_t got = input.Read(piece, size, path);
      if (got == 0) break;
      size += got;
    }
    total += size;
    if (total >= limit) throw TFileError(path, "the file is larger than " + grammar::MemoryText(maxBytes));
    piece.resize(size);
    pieces.push_back(std::move(piece));
    if (size < next) break;  // the end of the input
    next = std::min(limit - total, std::clamp(total, FirstPieceBytes, PieceBytes));
  }
  if (pieces.size() == 1) return std::move(pieces.front());
  std::string text;
  text.reserve(total);
  for (std::string& piece : pieces) {
    text += piece;
    std::string().swap(piece);
  }
  return text;
}

}  // namespace rhymell::cli
