// rhymell-cli --verinfo: the ten text values of a file's version record.
#pragma once

#include <string>

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "cli/OutputStream.h"

namespace rhymell::cli {

// Reads the record of `path` through the same component that fills the
// window's About page and writes it in `format`; returns the exit code.
// Everything is read before anything is written, so an error leaves the
// output empty.
TExitCode ShowVersionRecord(const std::string& path, TOutputFormat format, TOutputStream& out);

}  // namespace rhymell::cli
