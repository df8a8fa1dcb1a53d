#include "verinfo/ProgramFilePath.h"

#include <filesystem>
#include <system_error>

namespace rhymell {

std::string ProgramFilePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::system_error(error, "cannot read /proc/self/exe");
  return path.string();
}

}  // namespace rhymell
