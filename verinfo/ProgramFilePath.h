#pragma once

#include <string>

namespace rhymell {

// The full path of the running program's own file, as the system reports it
// (/proc/self/exe on Linux, with symbolic links resolved; GetModuleFileNameW
// on Windows, as UTF-8), as it was when first asked. Raises std::system_error
// when the system cannot tell.
const std::string& ProgramFilePath();

}  // namespace rhymell
