#include "verinfo/ProgramFilePath.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace rhymell {

std::string ProgramFilePath() {
  // readlink does not say whether the buffer was large enough; a result that
  // fills it may have been cut, so try again with more room.
  for (std::size_t size = 256;; size *= 2) {
    std::vector<char> buffer(size);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) throw std::system_error(errno, std::generic_category(), "cannot read /proc/self/exe");
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
}

}  // namespace rhymell
