// rhymell-cli: the poem generator without a window, for scripts, for
// reproducing a run from its seed, and for running one's own words.
#include <unistd.h>

#include "cli/Command.h"
#include "cli/Platform.h"

using namespace rhymell::cli;

int main(int argc, char** argv) {
  PrepareStandardStreams();
  TOutputStream out(STDOUT_FILENO);
  return ExitStatus(RunCommandLine(CommandLineArguments(argc, argv), out));
}
