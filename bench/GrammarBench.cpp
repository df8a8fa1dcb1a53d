// rhymell-cli --grammar against the reference Tracery implementation under
// node, in the same run: expansions per second of each, both writing the
// same expansions to /dev/null (checked byte for byte first), on a small
// story grammar with actions and modifiers and on a 300-symbol generated
// one. Also rhymell-cli's peak RSS at 1,000 and at 1,000,000 expansions.
//
//   bench_Grammar [REPEATS]    default 3
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

using namespace rhymell::bench;

namespace {

constexpr double TargetRatio = 100.0;
constexpr double TargetRssGrowth = 1.10;  // "flat": at most 10 % more at 1000x the count
constexpr const char* Seed = "45296789";

// rhymell-cli and node write nothing to stderr that the figures need.
TChild RunQuiet(const std::vector<std::string>& args) { return Run(args, true); }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Cli(const std::string& grammar, long count, const std::string& out = "") {
  // rhymell-cli writes to its stdout; a file is given through the shell-less
  // way of running it under /bin/sh only when the output is kept.
  if (out.empty()) return {RHYMELL_CLI_PATH, "--grammar", grammar, "--seed", Seed, "--count", std::to_string(count)};
  return {
      "/bin/sh",
      "-c",
      std::string("exec \"$0\" --grammar \"$1\" --seed ") + Seed + " --count " + std::to_string(count) + " > \"$2\"",
      RHYMELL_CLI_PATH,
      grammar,
      out};
}

std::vector<std::string> Reference(const std::string& grammar, long count, const std::string& out = "/dev/null") {
  return {RHYMELL_NODE_PATH, RHYMELL_REFERENCE_SCRIPT, grammar, Seed, std::to_string(count), out};
}

// A small story grammar: 15 symbols, actions in and out of tags, modifiers.
// Its bare push is popped again, so that the state stays the same size
// however long the run (a push never popped grows with the run, here as in
// the reference).
const char* StoryGrammar = R"({
  "origin": ["#[hero:#name#][pet:#animal#]story#", "[hero:#name#]#hero.capitalize# and #animal.a#: #story#[hero:POP]"],
  "story": ["#hero.capitalize# #travel.ed# to #place.a# with #pet.a#. #ending#",
            "Once #pet.s# #travel.ed#; #hero# #feel.ed# #adverb#. #ending#"],
  "ending": ["#[mood:#feel#]close#", "The end.", "#hero.capitalize# kept #object.s.firstS#."],
  "close": ["They #mood.ed# it all.", "#mood.capitalize#, #mood#, #mood.s#."],
  "name": ["ada", "umar", "ivy", "oskar", "lin"], "animal": ["owl", "fly", "ox", "sheep", "unicorn"],
  "travel": ["walk", "try", "hurry", "glide", "cross"], "place": ["umbrella shop", "city", "bay", "inn"],
  "feel": ["laugh", "cry", "smile", "worry"], "adverb": ["softly", "twice", "at noon"],
  "object": ["box", "key", "wish", "penny"], "mood": "calm", "hero": "nobody", "pet": "none",
  "spare": ["#name.capitalizeAll#"]
})";

// 300 symbols in a tree, each rule reaching its children through tags with
// modifiers, with actions inside tags along the way.
std::string GeneratedGrammar() {
  constexpr int Symbols = 300;
  const std::vector<std::string> words = {"ox", "sheep", "day", "fly", "umbrella", "unicorn", "box", "church"};
  const std::vector<std::string> modifiers = {"", ".s", ".a", ".ed", ".capitalize", ".firstS"};
  nlohmann::json grammar;
  for (int i = 0; i < Symbols; ++i) {
    nlohmann::json rules = nlohmann::json::array();
    for (int r = 0; r < 1 + i % 4; ++r) {
      std::string rule = words[(i * 7 + r) % words.size()] + " " + words[(i + r * 3) % words.size()];
      for (int k = 1; k <= 2 && 2 * i + k < Symbols; ++k)
        rule += " #s" + std::to_string(2 * i + k) + modifiers[(i + k + r) % modifiers.size()] + "#";
      if (i % 5 == 0 && 2 * i + 3 < Symbols)
        rule += " #[v" + std::to_string(i) + ":#s" + std::to_string(2 * i + 3) + "#]v" + std::to_string(i) + "#";
      rules.push_back(rule);
    }
    grammar["s" + std::to_string(i)] = rules;
  }
  grammar["origin"] = {"#s0#", "#s0.capitalize#"};
  return grammar.dump();
}

std::string WriteTemp(const std::string& text, const char* name) {
  std::string path = std::string("/tmp/bench_Grammar.") + std::to_string(getpid()) + "." + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void Compare(const std::string& label, const std::string& grammar, long referenceCount, int repeats) {
  // The same bytes first, on a shorter run.
  const std::string cliOut = WriteTemp("", "cli.txt"), refOut = WriteTemp("", "ref.txt");
  RunQuiet(Cli(grammar, 2000, cliOut));
  RunQuiet(Reference(grammar, 2000, refOut));
  const bool same = ReadFile(cliOut) == ReadFile(refOut);
  std::remove(cliOut.c_str());
  std::remove(refOut.c_str());
  if (!same) Die(label + ": rhymell-cli and the reference wrote different expansions");

  const long cliCount = referenceCount * 200;
  std::vector<double> cliRates, refRates;
  for (int i = 0; i < repeats; ++i) {
    refRates.push_back(static_cast<double>(referenceCount) / RunQuiet(Reference(grammar, referenceCount)).Seconds);
    cliRates.push_back(static_cast<double>(cliCount) / RunQuiet(Cli(grammar, cliCount)).Seconds);
  }
  const double cli = Median(cliRates), ref = Median(refRates), ratio = cli / ref;
  std::printf("%s: medians of %d runs, process start included\n", label.c_str(), repeats);
  std::printf("  %-44s %12.0f expansions/s (%ld a run)\n", "rhymell-cli --grammar > /dev/null", cli, cliCount);
  std::printf("  %-44s %12.0f expansions/s (%ld a run)\n", "reference (tracery-grammar 2.8.4, node)", ref,
              referenceCount);
  std::printf("summary: grammar %s: rhymell-cli %.0f/s, reference %.0f/s, ratio %.0fx (target >= %.0fx: %s)\n",
              label.c_str(), cli, ref, ratio, TargetRatio, Verdict(ratio >= TargetRatio));
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  if (repeats < 1) Die("usage: bench_Grammar [REPEATS]");
  const std::string story = WriteTemp(StoryGrammar, "story.json");
  const std::string generated = WriteTemp(GeneratedGrammar(), "generated.json");

  const long small = RunQuiet(Cli(story, 1000)).MaxRssKiB;
  const long large = RunQuiet(Cli(story, 1000000)).MaxRssKiB;
  std::printf("peak RSS of rhymell-cli on the story grammar: %ld KiB at 1,000 expansions, %ld KiB at 1,000,000\n",
              small, large);
  std::printf(
      "summary: grammar peak RSS %.1f MiB at 1,000 and %.1f MiB at 1,000,000 expansions (target flat, <= %.0f%% more: "
      "%s)\n",
      small / 1024.0, large / 1024.0, (TargetRssGrowth - 1) * 100,
      Verdict(static_cast<double>(large) <= small * TargetRssGrowth));

  Compare("story, 15 symbols", story, 5000, repeats);
  Compare("generated, 300 symbols", generated, 500, repeats);
  std::remove(story.c_str());
  std::remove(generated.c_str());
  return 0;
}
