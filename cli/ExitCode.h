// rhymell-cli's exit codes, one set for every mode (see --help and
// rhymell-cli(1)).
#pragma once

namespace rhymell::cli {

enum class TExitCode : int {
  Success = 0,
  // Something is reported while the output stands: a grammar stopped while
  // it was expanded (the whole expansions before it are written), --check
  // found something, --verinfo found no version record, or the output
  // could not be written.
  Reported = 1,
  // A bad argument or input, or a tool's budget spent: a message on standard
  // error and nothing on standard output.
  BadInput = 2,
};

inline int ExitStatus(TExitCode code) { return static_cast<int>(code); }

}  // namespace rhymell::cli
