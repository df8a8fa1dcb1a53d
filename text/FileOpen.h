// Files opened for reading one way across the program: by a UTF-8 name on
// every system, as bytes, and not handed on to a program started later.
// The few system calls that takes live in FileOpen.cpp alone.
#pragma once

#include <string>

namespace rhymell::text {

// What opening a FIFO waits for. A reader of whole files (a grammar, a word
// table) waits for the writer, as `cat` does, so that `<(…)` works; the
// version-record reader only wants regular files and must not hang on a
// FIFO before it can say so.
enum class TFifoOpen { WaitForWriter, DoNotWait };

// Opens the file with the UTF-8 name `path` for reading bytes: a file
// descriptor, or -1 with errno set: ENOENT for an empty name (and on
// Windows for one that is not UTF-8: no file there has it), EISDIR for a
// folder on Windows (which refuses to open one with EACCES; Linux opens it
// and fails on the first read with EISDIR).
int OpenForReading(const std::string& path, TFifoOpen fifo = TFifoOpen::WaitForWriter);

}  // namespace rhymell::text
