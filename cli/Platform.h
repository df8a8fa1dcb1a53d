// What rhymell-cli does differently by system, in one place, so that the
// same arguments give the same bytes on Linux and on Windows: the arguments
// as UTF-8 and standard output and error written byte for byte. (Files are
// opened by a UTF-8 name in text/FileOpen.h, for every layer.)
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rhymell::cli {

// The arguments after the program's name, in UTF-8. On Windows they are
// read from the wide command line, since main's own are in the system's
// code page and lose every character outside it.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Makes standard output and error take bytes as they are: no line feed
// turns into CR LF, and a console shows UTF-8 text as such (its code page is
// set back at exit). On Linux a closed pipe must show up as EPIPE from
// write() rather than end the process half-way through a buffer.
void PrepareStandardStreams();

// write(2) on `fd`: the count written, or -1 with errno set. A reader that
// has gone away is EPIPE and a full disk ENOSPC on every system (the Windows
// C library says EINVAL for the first).
long WriteSome(int fd, const char* data, std::size_t size);

}  // namespace rhymell::cli
