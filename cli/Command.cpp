/*
 * Carries a command line through two stages and turns the outcome into an exit code. The first
 * parses the arguments and reads the words file, if one is named; the errors caught there give
 * BadInput before any mode has run. The second picks the word tables and hands them to Run, which
 * dispatches on the mode; an exception there gives Reported, because part of the output may
 * already be out. The options link the stages, since reading the words file can still change
 * TitleIndex.
 */
#include "cli/Command.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/GrammarCommand.h"
#include "cli/GrammarTools.h"
#include "cli/InputFile.h"
#include "cli/MessageSink.h"
#include "cli/Platform.h"
#include "cli/RunWriters.h"
#include "cli/VerInfoCommand.h"
#include "cli/WordsFile.h"
#include "generator/GenerationRun.h"
#include "generator/PoemRandom.h"
#include "generator/WordTables.h"
#include "strings/BuildSettings.h"

namespace rhymell::cli {

namespace {

void RunPoems(const TCliOptions& options, const TWordTables& tables, TOutputStream& out) {
  // The test is whether a seed was given, not its value, so a given seed of 0 is used as it
  // stands.
  const std::uint32_t seed = options.Seed ? *options.Seed : SystemTimeOfDay();
  if (!options.Seed) ReportNote("seed: " + std::to_string(seed));
  // The run reseeds from its clock; a clock that reads the chosen seed makes
  // the run start from it.
  TPoemRandom random([seed] { return seed; });
  if (options.Format == TOutputFormat::Json) {
    // A view into the tables' own text, so the tables must outlive the writer.
    const std::string_view title = tables.Titles[static_cast<std::size_t>(options.TitleIndex)].Title;
    TJsonRunWriter writer(out, options.TitleIndex, title, seed);
    GenerationRun(options.TitleIndex, options.Count, writer, random, tables);
  } else {
    TTextRunWriter writer(out);
    GenerationRun(options.TitleIndex, options.Count, writer, random, tables);
  }
}

// The options and the words file, every part checked; nothing is written
// before this succeeds.
std::optional<TWordsFile> ReadWords(TCliOptions& options) {
  // No value here makes RunCommandLine fall back on the built-in tables.
  if (options.WordsPath.empty()) return std::nullopt;
  TWordsFile words = TWordsFile::Read(options.WordsPath);
  // The range for the title is known only once the file is read, so the index is written back into
  // the options here. Without a title the index stays as the parser left it.
  if (options.TitleText)
    options.TitleIndex =
        ParseTitleIndex(*options.TitleText, words.Tables().Titles.size(), DisplayName(options.WordsPath));
  return words;
}

// Check and Symbols are tested before CountOutputs, so that flag has no effect on the choice in
// those two modes.
TExitCode RunGrammarTool(const TCliOptions& options, TOutputStream& out) {
  if (options.Mode == TMode::Check) return RunCheckCommand(options, out);
  if (options.Mode == TMode::Symbols) return RunSymbolsCommand(options, out);
  if (options.CountOutputs) return RunGrammarCountCommand(options, out);
  return RunGrammarCommand(options, out);
}

TExitCode Run(const TCliOptions& options, const TWordTables& tables, TOutputStream& out) {
  switch (options.Mode) {
    case TMode::Help:
      out.Write(UsageText);
      break;
    case TMode::Version:
      out.WriteLine("rhymell-cli " RHYMELL_VERSION);
      break;
    case TMode::ListTitles:
      for (const auto& title : tables.Titles) out.WriteLine(title.Title);
      break;
    case TMode::DumpWords:
      WriteWordsFile(tables, out);
      break;
    case TMode::Run:
      if (options.CountOutputs)
        WritePoemCount(options, tables, out);
      else
        RunPoems(options, tables, out);
      break;
    case TMode::VerInfo: {
      // The code is kept across the flush, so a result such as Reported still reaches the caller
      // after the output is out. If the flush throws, RunCommandLine's handlers decide the code
      // instead.
      const TExitCode code = ShowVersionRecord(options.VerInfoPath, options.Format, out);
      out.Flush();
      return code;
    }
    case TMode::Grammar:
    case TMode::Check:
    case TMode::Symbols: {
      const TExitCode code = RunGrammarTool(options, out);
      out.Flush();
      return code;
    }
  }
  // Reached by the modes that break out of the switch; flushing here keeps a late write error
  // inside RunCommandLine's second try.
  out.Flush();
  return TExitCode::Success;
}

}  // namespace

TExitCode RunCommandLine(const std::vector<std::string>& args, TOutputStream& out) {
  // Declared outside both try blocks because the words must stay alive while Run uses their
  // tables.
  TCliOptions options;
  std::optional<TWordsFile> words;
  try {
    options = ParseCliOptions(args);
    words = ReadWords(options);
  } catch (const TUsageError& error) {
    ReportMessage(error.what());
    return TExitCode::BadInput;
  } catch (const TFileError& error) {
    ReportMessage(error.what());
    return TExitCode::BadInput;
  } catch (const TWordsFileError& error) {
    ReportMessage(error.what());
    return TExitCode::BadInput;
  }
  try {
    return Run(options, words ? words->Tables() : BuiltInWordTables, out);
  } catch (const TPipeClosed&) {
    // Handlers are tried in order, so standing first keeps a closed pipe from being reported as an
    // error, whatever TPipeClosed derives from.
    return TExitCode::Success;
  } catch (const std::exception& error) {
    ReportMessage(error.what());
    return TExitCode::Reported;
  }
}

}  // namespace rhymell::cli
