// rhymell-cli's tools for grammar authors, which read a grammar without
// expanding it: --check, --symbols and --count-outputs (docs/grammar.md);
// and the count of a poem title's versions.
#pragma once

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "cli/OutputStream.h"
#include "generator/WordTables.h"

namespace rhymell::cli {

// Each returns the exit code: 2 (with a message on standard error and
// nothing on standard output) when the file cannot be read as a grammar.

// --check FILE: 0 when there is nothing to report, 1 when there are findings.
TExitCode RunCheckCommand(const TCliOptions& options, TOutputStream& out);
// --symbols FILE: 0.
TExitCode RunSymbolsCommand(const TCliOptions& options, TOutputStream& out);
// --grammar FILE --count-outputs: 0; 2 also when the start symbol is missing.
TExitCode RunGrammarCountCommand(const TCliOptions& options, TOutputStream& out);

// --count-outputs without --grammar: the number of different draw sequences
// of one version of the title.
void WritePoemCount(const TCliOptions& options, const TWordTables& tables, TOutputStream& out);

}  // namespace rhymell::cli
