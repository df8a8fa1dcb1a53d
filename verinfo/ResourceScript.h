// A version record written as the VERSIONINFO statement of a Windows resource
// script (.rc), so that a Windows program carries the same record as a Linux
// one: windres or rc.exe compiles the script into the program's version
// resource, which the system's version API reads.
#pragma once

#include <string>

#include "verinfo/VersionRecord.h"

namespace rhymell {

// The whole script, UTF-8 (it declares code page 65001 for the compiler).
// Every block and entry is written in stored order; a value ends at its
// first NUL, as readers of the record see it. Quotes, backslashes and
// control characters are escaped for the resource compiler.
// Raises std::invalid_argument, naming the key, for a key or value that is
// not UTF-8: a resource holds UTF-16 text, which such bytes cannot become.
std::string VersionResourceScript(const TVersionRecord& record);

}  // namespace rhymell
