// rhymell-cli against PolyGen, a general generator of random sentences from
// grammars (Debian's polygen), writing the same poem: one title's versions,
// each a number line, three body lines drawn from the word tables with their
// first letters raised, the closing line and an empty line. The grammar is
// made here from the built-in tables; PolyGen has no counter, so its number
// line is the constant "-1-". Both write to /dev/null; wall time from process
// start to exit, medians of alternating runs. Before timing, the first
// versions of both are checked line by line against the tables.
//
//   bench_PolyGen [VERSIONS [REPEATS [CLI]]]    defaults: 100000 versions, 3
//                                               repeats; CLI instead of the
//                                               rhymell-cli of this build
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "generator/WordTables.h"

using namespace rhymell;
using namespace rhymell::bench;

namespace {

std::string CliPath = RHYMELL_CLI_PATH;
constexpr const char* PolyGenPath = RHYMELL_POLYGEN_PATH;
constexpr int TitleIndex = 4;
constexpr const char* Seed = "45296789";
constexpr double TargetRatio = 250.0;
constexpr int CheckedVersions = 2000;

const TTitle& Selected() { return BuiltInWordTables.Titles[TitleIndex]; }

// A PolyGen terminal in quotes, which keeps capitals, spaces and punctuation.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

template <class TTable, class TWord>
std::string Alternatives(const TTable& table, TWord word) {
  std::string rule;
  for (const auto& entry : table) rule += (rule.empty() ? "" : " | ") + Quoted(word(entry));
  return rule;
}

// "^" joins without a space; "\" raises the first letter of the next word.
std::string PoemGrammar() {
  const auto same = [](std::string_view word) { return word; };
  const auto noun = [](const TTitle& title) { return title.Noun; };
  return "S ::= \"-1-\" ^ \"\\n\" ^ \\ Adjective " + Quoted(Selected().Noun) +
         " ^ \"\\n\" ^ \\ Verb Noun ^ \"\\n\" ^ \\ Noun Preposition Noun Verb Noun ^ \"\\n\" ^ " +
         Quoted(std::string(6, ' ') + std::string(Selected().Closing)) + " ^ \"\\n\" ;\n" +
         "Adjective ::= " + Alternatives(Adjectives, same) + " ;\n" + "Verb ::= " + Alternatives(VerbPhrases, same) +
         " ;\n" + "Noun ::= " + Alternatives(Titles, noun) + " ;\n" +
         "Preposition ::= " + Alternatives(Prepositions, same) + " ;\n";
}

std::string Raised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// Every line a version of the selected title can have, but the number line.
class TPoemLines {
 public:
  TPoemLines() {
    for (const auto adjective : Adjectives) first_.insert(Raised(std::string(adjective)) + " " + Noun(Selected()));
    for (const auto verb : VerbPhrases)
      for (const auto& title : Titles) {
        second_.insert(Raised(std::string(verb)) + " " + Noun(title));
        thirdEnd_.insert(std::string(verb) + " " + Noun(title));
      }
    for (const auto& a : Titles)
      for (const auto preposition : Prepositions)
        for (const auto& b : Titles)
          thirdStart_.insert(Raised(Noun(a)) + " " + std::string(preposition) + " " + Noun(b));
    closing_ = std::string(6, ' ') + std::string(Selected().Closing);
  }

  // Dies naming the first line of `versions` (number lines left out) that no
  // version of the title can have.
  void Check(const std::string& who, const std::vector<std::string>& lines, std::size_t first, int versions) const {
    if (lines.size() < first + 6 * static_cast<std::size_t>(versions))
      Die(who + " wrote " + std::to_string(lines.size()) + " lines, too few for " + std::to_string(versions) +
          " versions");
    for (int v = 0; v < versions; ++v) {
      const std::string* version = &lines[first + 6 * static_cast<std::size_t>(v)];
      if (!first_.count(version[1]) || !second_.count(version[2]) || !IsThird(version[3]) || version[4] != closing_ ||
          !version[5].empty())
        Die(who + "'s version " + std::to_string(v + 1) + " is not one of the poem's: \"" + version[1] + "\" / \"" +
            version[2] + "\" / \"" + version[3] + "\"");
    }
  }

 private:
  static std::string Noun(const TTitle& title) { return std::string(title.Noun); }

  // A noun, a preposition and a noun, then a verb phrase and a noun.
  bool IsThird(const std::string& line) const {
    for (std::size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', space + 1))
      if (thirdStart_.count(line.substr(0, space)) && thirdEnd_.count(line.substr(space + 1))) return true;
    return false;
  }

  std::set<std::string> first_, second_, thirdStart_, thirdEnd_;
  std::string closing_;
};

std::string TempPath(const char* name) { return "/tmp/bench_PolyGen." + std::to_string(getpid()) + "." + name; }

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Cli(int versions) {
  return {CliPath, "--seed", Seed, "--title", std::to_string(TitleIndex), "--count", std::to_string(versions)};
}

// PolyGen warns on stderr that the grammar defines no symbol for its -info
// option; that is no fault of the grammar's.
std::vector<std::string> PolyGen(const std::string& grammar, int versions, const std::string& out = "/dev/null") {
  return {PolyGenPath, "-seed", Seed, "-X", std::to_string(versions), "-o", out, grammar};
}

}  // namespace

int main(int argc, char** argv) {
  const int versions = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  if (argc > 3) CliPath = argv[3];
  if (versions < CheckedVersions || repeats < 1 || argc > 4)
    Die("usage: bench_PolyGen [VERSIONS [REPEATS [CLI]]], VERSIONS " + std::to_string(CheckedVersions) + " or more");

  const std::string grammar = TempPath("poem.grm");
  std::ofstream(grammar, std::ios::binary) << PoemGrammar();

  // Both write the same poem: the first versions of each, line by line.
  const TPoemLines poem;
  const std::string polygenOut = TempPath("polygen.txt"), cliOut = TempPath("cli.txt");
  Run(PolyGen(grammar, CheckedVersions, polygenOut), true);
  Run({"/bin/sh", "-c", "exec \"$0\" \"$@\" > " + cliOut, CliPath, "--seed", Seed, "--title",
       std::to_string(TitleIndex), "--count", std::to_string(CheckedVersions)});
  poem.Check("PolyGen", ReadLines(polygenOut), 0, CheckedVersions);
  poem.Check("rhymell-cli", ReadLines(cliOut), 2, CheckedVersions);  // after the two header lines
  std::remove(polygenOut.c_str());
  std::remove(cliOut.c_str());

  // Alternate them so that a busy moment of the machine hits all alike.
  // rhymell-cli's runs are short enough to repeat CliRuns times each round,
  // and with no versions they measure its start alone (loading, options,
  // the header), which the ratio includes.
  constexpr int CliRuns = 5;
  std::vector<double> cliWall, cliCpu, startWall, polygenWall, polygenCpu;
  for (int i = 0; i < repeats; ++i) {
    const TChild polygen = Run(PolyGen(grammar, versions), true);
    polygenWall.push_back(polygen.Seconds);
    polygenCpu.push_back(polygen.CpuSeconds);
    for (int k = 0; k < CliRuns; ++k) {
      const TChild cli = Run(Cli(versions));
      cliWall.push_back(cli.Seconds);
      cliCpu.push_back(cli.CpuSeconds);
      startWall.push_back(Run(Cli(0)).Seconds);
    }
  }
  std::remove(grammar.c_str());

  const double cliMs = Median(cliWall) * 1e3, polygenMs = Median(polygenWall) * 1e3;
  const double startMs = Median(startWall) * 1e3;
  const double ratio = polygenMs / cliMs;
  std::printf(
      "%d versions of title %d, to /dev/null; medians of %d runs of PolyGen and %d of rhymell-cli, process "
      "start included\n",
      versions, TitleIndex, repeats, repeats * CliRuns);
  std::printf("  %-36s %10.1f ms wall %10.1f ms processor\n", "rhymell-cli", cliMs, Median(cliCpu) * 1e3);
  std::printf("  %-36s %10.1f ms wall\n", "rhymell-cli, no versions (its start)", startMs);
  std::printf("  %-36s %10.1f ms wall %10.1f ms processor\n", "PolyGen (Debian's polygen)", polygenMs,
              Median(polygenCpu) * 1e3);
  std::printf("  the versions alone: rhymell-cli %.1f ms, %.0fx\n", cliMs - startMs,
              polygenMs / std::max(cliMs - startMs, 0.1));
  std::printf(
      "summary: PolyGen peer, %d versions: rhymell-cli %.1f ms (start %.1f ms), PolyGen %.0f ms, ratio %.0fx "
      "(target >= %.0fx: %s)\n",
      versions, cliMs, startMs, polygenMs, ratio, TargetRatio, Verdict(ratio >= TargetRatio));
  return 0;
}
