// One run of rhymell-cli from its arguments: every mode (poems, own words,
// --dump-words, grammar runs, --check, --symbols, --count-outputs, --trace,
// --verinfo, --list-titles) reads its input, loads, works and writes through
// here, so that a test runs each in process with streams of its own.
#pragma once

#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "cli/OutputStream.h"

namespace rhymell::cli {

// `args` without the program's name. Output goes to `out`, messages to the
// message sink (cli/MessageSink.h). A closed output pipe ends the run quietly
// with success.
TExitCode RunCommandLine(const std::vector<std::string>& args, TOutputStream& out);

}  // namespace rhymell::cli
