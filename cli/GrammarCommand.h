// rhymell-cli --grammar: expands a Tracery grammar file (docs/grammar.md).
#pragma once

#include "cli/CliOptions.h"
#include "cli/OutputStream.h"

namespace rhymell::cli {

// Reads options.GrammarPath and writes options.Count expansions of
// options.Origin to `out`; returns the exit code. Reports the seed on
// standard error when options.Seed is empty.
int RunGrammarCommand(const TCliOptions& options, TOutputStream& out);

}  // namespace rhymell::cli
