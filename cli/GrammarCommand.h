// rhymell-cli --grammar FILE: expands a Tracery grammar's start symbol COUNT
// times (see docs/grammar.md).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "cli/OutputStream.h"
#include "grammar/Budgets.h"
#include "grammar/Findings.h"
#include "grammar/Grammar.h"

namespace rhymell::cli {

// Returns the exit code: 0, 1 when an expansion had to stop (the whole
// expansions before it are written), 2 for input that cannot be run (nothing
// is written). A closed output pipe propagates as TPipeClosed.
TExitCode RunGrammarCommand(const TCliOptions& options, TOutputStream& out);

// Reads and compiles the grammar file at `path`; throws std::runtime_error
// saying what is wrong (without the path) and when the grammar would take
// more than `memoryBudget` bytes.
// A file error (TFileError) names the file itself.
grammar::TGrammar LoadGrammarFile(const std::string& path, std::size_t memoryBudget);

// The budgets the options set (the engine's defaults for those not given):
// every mode that reads a grammar works within them.
grammar::TBudgets BudgetsOf(const TCliOptions& options);

// The grammar of --check, --symbols and --count-outputs, loaded within the
// options' budgets and, with --strict, refused for what a strict run
// refuses; on failure the reason is on standard error and the result empty.
std::optional<grammar::TGrammar> LoadGrammarForTool(const TCliOptions& options);

// One finding on standard error, as every finding is shown (FindingText):
// "FILE: warning: PLACE: MESSAGE", without the word for an error.
void ReportFinding(const std::string& path, const grammar::TGrammar& grammar, const grammar::TFinding& finding);

// One line on standard error about the grammar file at `path`, with the
// control characters of what it quotes written out.
void ReportGrammarProblem(const std::string& path, std::string_view text);

}  // namespace rhymell::cli
