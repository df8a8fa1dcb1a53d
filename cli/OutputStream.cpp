#include "cli/OutputStream.h"

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace rhymell::cli {

TOutputStream::TOutputStream(int fd) : fd_(fd) {
  // A closed pipe must show up as EPIPE here rather than kill the process
  // half-way through a buffer.
  std::signal(SIGPIPE, SIG_IGN);
  buffer_.reserve(FlushAt + 4096);
}

TOutputStream::~TOutputStream() = default;

void TOutputStream::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
}

void TOutputStream::WriteThrough(std::string_view text) {
  Flush();
  WriteAll(text);
}

void TOutputStream::WriteAll(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) throw TPipeClosed();
      throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace rhymell::cli
