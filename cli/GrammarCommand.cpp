// Stands in until the grammar engine is part of the build.
#include "cli/GrammarCommand.h"

#include <cstdio>

namespace rhymell::cli {

int RunGrammarCommand(const TCliOptions&, TOutputStream&) {
  std::fputs("rhymell-cli: --grammar: not available in this build\n", stderr);
  return 2;
}

}  // namespace rhymell::cli
