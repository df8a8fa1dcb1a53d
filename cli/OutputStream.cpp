#include "cli/OutputStream.h"

#include <cerrno>
#include <cstring>

#include "cli/Platform.h"

namespace rhymell::cli {

// A closed pipe shows up as EPIPE here rather than killing the process
// because main has called PrepareStandardStreams (cli/Platform.h).
TOutputStream::TOutputStream(int fd) : fd_(fd) { buffer_.reserve(FlushAt + 4096); }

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
    const long written = WriteSome(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) throw TPipeClosed();
      throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace rhymell::cli
