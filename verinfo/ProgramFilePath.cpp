#include "verinfo/ProgramFilePath.h"

#include <filesystem>
#include <system_error>

namespace rhymell {

namespace {

std::string ReadProgramFilePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::system_error(error, "cannot read /proc/self/exe");
  return path.string();
}

}  // namespace

const std::string& ProgramFilePath() {
  // Asked once: the link names the file the program was started from, and
  // would gain " (deleted)" if that file were replaced while it runs.
  static const std::string path = ReadProgramFilePath();
  return path;
}

}  // namespace rhymell
