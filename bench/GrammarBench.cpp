// rhymell-cli --grammar against the reference Tracery implementation under
// node, in the same run: expansions per second of each, both writing the
// same expansions to /dev/null (checked byte for byte first), on a small
// story grammar with actions and modifiers and on a 300-symbol generated
// one. Also rhymell-cli's peak RSS at 1,000 and at 1,000,000 expansions;
// the time and peak RSS of each hostile grammar (each must stop on a budget,
// or run, well within bounds); and the ratio against the reference on every
// grammar of the corpus of published grammars (bench/grammar-corpus/, or the
// folder in RHYMELL_GRAMMAR_CORPUS), with its minimum, median and maximum.
//
//   bench_Grammar [REPEATS] [hostile|corpus]    REPEATS default 3; a part alone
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
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double TargetRatio = 100.0;
constexpr double TargetRssGrowth = 1.10;  // "flat": at most 10 % more at 1000x the count
constexpr const char* Seed = "45296789";

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "bench_Grammar: %s\n", what.c_str());
  std::exit(1);
}

struct TChild {
  double Seconds = 0;
  long MaxRssKiB = 0;
  int ExitCode = 0;
  double CpuSeconds = 0;
};

// Runs args with stdout and stderr on /dev/null; fork + exec so that the
// child's peak RSS is its own. Any exit code is returned.
TChild RunAny(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) Die("fork failed");
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0 || dup2(devNull, STDERR_FILENO) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Die("wait4 failed");
  if (!WIFEXITED(status)) Die(args[0] + " " + args[1] + " did not exit");
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss, WEXITSTATUS(status),
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

TChild Run(const std::vector<std::string>& args) {
  const TChild child = RunAny(args);
  if (child.ExitCode != 0) Die(args[0] + " " + args[1] + " did not exit with 0");
  return child;
}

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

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
  Run(Cli(grammar, 2000, cliOut));
  Run(Reference(grammar, 2000, refOut));
  const bool same = ReadFile(cliOut) == ReadFile(refOut);
  std::remove(cliOut.c_str());
  std::remove(refOut.c_str());
  if (!same) Die(label + ": rhymell-cli and the reference wrote different expansions");

  const long cliCount = referenceCount * 200;
  std::vector<double> cliRates, refRates;
  for (int i = 0; i < repeats; ++i) {
    refRates.push_back(static_cast<double>(referenceCount) / Run(Reference(grammar, referenceCount)).Seconds);
    cliRates.push_back(static_cast<double>(cliCount) / Run(Cli(grammar, cliCount)).Seconds);
  }
  const double cli = Median(cliRates), ref = Median(refRates), ratio = cli / ref;
  std::printf("%s: medians of %d runs, process start included\n", label.c_str(), repeats);
  std::printf("  %-44s %12.0f expansions/s (%ld a run)\n", "rhymell-cli --grammar > /dev/null", cli, cliCount);
  std::printf("  %-44s %12.0f expansions/s (%ld a run)\n", "reference (tracery-grammar 2.8.4, node)", ref,
              referenceCount);
  std::printf("summary: grammar %s: rhymell-cli %.0f/s, reference %.0f/s, ratio %.0fx (target >= %.0fx: %s)\n",
              label.c_str(), cli, ref, ratio, TargetRatio, Verdict(ratio >= TargetRatio));
}

constexpr double HostileSeconds = 2.0;
constexpr long HostileRssKiB = (256 + 32) * 1024;  // the default memory budget and 32 MiB

// Each hostile grammar at the default budgets: it stops (exit 1 or 2) or
// runs (exit 0), within the time and memory targets.
void Hostile() {
  // Each grammar is made when its turn comes and freed before the run, so
  // that the child's peak RSS is not the benchmark's own (fork copies it).
  struct TCase {
    const char* Label;
    std::function<std::string()> Grammar;
    long Count;
  };
  const auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const auto onePerSymbol = [] {
    std::string text = "{";
    for (long i = 0; text.size() < (60u << 20); ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":\"b\"";
    return text + "}";
  };
  const auto longNameLoop = [] {
    const std::string name(20u << 20, 'n');
    return "{\"origin\": \"#" + name + "#\", \"" + name + "\": \"#" + name + "#\"}";
  };
  const auto chain = [] {
    std::string text = R"({"origin": "#s0#")";
    for (int i = 0; i < 10000; ++i) text += ",\"s" + std::to_string(i) + "\":\"x#s" + std::to_string(i + 1) + "#\"";
    return text + R"(, "s10000": "end"})";
  };
  const auto fixed = [](std::string text) { return [text] { return text; }; };
  const std::vector<TCase> cases = {
      {"replace x16, 7 times",
       fixed(R"({"origin": "#x)" + repeated(".replace(a,aaaaaaaaaaaaaaaa)", 7) + R"(#", "x": "a"})"), 1},
      {"replace $`$'a, 6 times", fixed(R"({"origin": "#x)" + repeated(".replace(a,$`$'a)", 6) + R"(#", "x": "aa"})"),
       1},
      {".a 300,000 times", fixed(R"({"origin": "#x)" + repeated(".a", 300000) + R"(#", "x": "a"})"), 1},
      {".firstS 300,000 times", fixed(R"({"origin": "#x)" + repeated(".firstS", 300000) + R"(#", "x": "a"})"), 1},
      {"[x:] at count 5,000,000", fixed(R"({"origin": "[x:]"})"), 5000000},
      {"1,000,000 x [x:] at count 20", fixed(R"({"origin": ")" + repeated("[x:]", 1000000) + R"("})"), 20},
      {"bare pushes, 1,000,000 expansions",
       fixed(R"({"origin": "#[#setPronouns#]story#", "setPronouns": ["[they:they][them:them]", "[they:she][them:her]"],
           "story": "#they# saw #them#"})"),
       1000000},
      {"60 MiB of one-letter rules", onePerSymbol, 1},
      {"a 20 MiB name in a loop", longNameLoop, 1},
      {"a chain of 10,000 symbols", chain, 1},
      {"stray '#'", fixed(R"({"origin": ["Standard Bitter Love Song #4", "#x# #strange# #knicknack", "{char3.img#}"],
           "x": "ox", "strange": "odd"})"),
       1},
  };
  for (const TCase& c : cases) {
    const std::string path = WriteTemp(c.Grammar(), "hostile.json");
    const TChild child = RunAny(Cli(path, c.Count));
    std::remove(path.c_str());
    const bool met = child.Seconds < HostileSeconds && child.MaxRssKiB < HostileRssKiB && child.ExitCode != 3;
    std::printf(
        "summary: grammar hostile %s: %.2f s (%.2f s CPU), peak RSS %.1f MiB, exit %d (target < %.0f s, < %ld MiB: "
        "%s)\n",
        c.Label, child.Seconds, child.CpuSeconds, child.MaxRssKiB / 1024.0, child.ExitCode, HostileSeconds,
        HostileRssKiB / 1024, Verdict(met));
  }
}

constexpr double CorpusMedianTarget = 300.0;

// Every grammar of the corpus: the same bytes as the reference first, then
// expansions per second of both (medians of REPEATS runs).
void Corpus(int repeats) {
  const char* folder = std::getenv("RHYMELL_GRAMMAR_CORPUS");
  const std::string dir = folder ? folder : RHYMELL_GRAMMAR_CORPUS_DIR;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  std::vector<double> ratios;
  const std::string cliOut = WriteTemp("", "cli.txt"), refOut = WriteTemp("", "ref.txt");
  for (const std::string& file : files) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (RunAny(Cli(file, 200, cliOut)).ExitCode != 0 || RunAny(Reference(file, 200, refOut)).ExitCode != 0 ||
        ReadFile(cliOut) != ReadFile(refOut)) {
      std::printf("  %-40s not compared: the outputs differ or one of them failed\n", name.c_str());
      continue;
    }
    constexpr long ReferenceCount = 1000, CliCount = 100000;
    std::vector<double> cliRates, refRates;
    for (int i = 0; i < repeats; ++i) {
      refRates.push_back(ReferenceCount / Run(Reference(file, ReferenceCount)).Seconds);
      cliRates.push_back(CliCount / Run(Cli(file, CliCount)).Seconds);
    }
    const double ratio = Median(cliRates) / Median(refRates);
    ratios.push_back(ratio);
    std::printf("  %-40s %10.0f/s against %8.0f/s: %6.0fx\n", name.c_str(), Median(cliRates), Median(refRates), ratio);
  }
  std::remove(cliOut.c_str());
  std::remove(refOut.c_str());
  if (ratios.empty()) {
    std::printf("summary: grammar corpus: none of the %zu grammars in %s could be compared (see MANIFEST.md there)\n",
                files.size(), dir.c_str());
    return;
  }
  std::sort(ratios.begin(), ratios.end());
  const double median = Median(ratios);
  std::printf(
      "summary: grammar corpus of %zu (of %zu): ratio min %.0fx, median %.0fx, max %.0fx (target min >= %.0fx, median "
      ">= %.0fx: %s)\n",
      ratios.size(), files.size(), ratios.front(), median, ratios.back(), TargetRatio, CorpusMedianTarget,
      Verdict(ratios.front() >= TargetRatio && median >= CorpusMedianTarget));
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::string part = argc > 2 ? argv[2] : "";
  if (repeats < 1 || (!part.empty() && part != "hostile" && part != "corpus"))
    Die("usage: bench_Grammar [REPEATS] [hostile|corpus]");
  if (part == "hostile") return Hostile(), 0;
  if (part == "corpus") return Corpus(repeats), 0;
  const std::string story = WriteTemp(StoryGrammar, "story.json");
  const std::string generated = WriteTemp(GeneratedGrammar(), "generated.json");

  const long small = Run(Cli(story, 1000)).MaxRssKiB;
  const long large = Run(Cli(story, 1000000)).MaxRssKiB;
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
  Hostile();
  Corpus(repeats);
  return 0;
}
