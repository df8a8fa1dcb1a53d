// rhymell-cli --grammar against the reference Tracery implementation under
// node, in the same run: expansions per second of each, both writing the
// same expansions to /dev/null (checked byte for byte first), on a small
// story grammar with actions and modifiers and on a 300-symbol generated
// one. Also rhymell-cli's peak RSS at 1,000 and at 1,000,000 expansions;
// the time and peak RSS of each hostile grammar (each must stop on a budget,
// or run, well within bounds); and, on every grammar of the corpus of
// published grammars (bench/grammar-corpus/, or the folder in
// RHYMELL_GRAMMAR_CORPUS), the ratio against the reference warm (one node
// process, the grammar loaded once, flattening for a second after a
// warm-up) and against the reference with its start, and the engine's
// ratio to its floor, each with its minimum, median and maximum.
//
// The floor of a grammar is what its expansions cost at the least: the same
// random draws and the same output bytes copied to the same sink, in the
// same pieces (each literal text, pushed text and modified tag text the
// engine copies), nothing else. A run's choices are recorded once through
// the expander's listener, then replayed. Engine and floor run in this process on the same
// expansions; their ratio is taken in instructions under callgrind when
// valgrind is installed (deterministic on a busy machine), and in time.
//
//   bench_Grammar [REPEATS] [hostile|corpus]    REPEATS default 3; a part alone
//   bench_Grammar profile GRAMMAR COUNT engine|floor
//     COUNT expansions of GRAMMAR's origin by the engine, or its floor, in
//     this process, for callgrind: the run is the function RunEngine or
//     RunFloor (--collect-atstart=no --toggle-collect='*RunEngine*').
#include <fcntl.h>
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

#include "bench/BenchSupport.h"
#include "cli/OutputStream.h"
#include "generator/PoemRandom.h"
#include "grammar/Expander.h"
#include "grammar/GrammarLoader.h"

using namespace rhymell::bench;
using rhymell::TPoemRandom;
using rhymell::cli::TOutputStream;
using namespace rhymell::grammar;

namespace {

constexpr double TargetRatio = 100.0;
constexpr double TargetRssGrowth = 1.10;  // "flat": at most 10 % more at 1000x the count
constexpr const char* Seed = "45296789";
constexpr std::uint32_t SeedValue = 45296789;

// rhymell-cli and node write nothing to stderr that the figures need.
TChild RunQuiet(const std::vector<std::string>& args) { return Run(args, true); }
TChild RunAnyQuiet(const std::vector<std::string>& args) { return RunAny(args, true); }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string WriteTemp(const std::string& text, const char* name) {
  std::string path = std::string("/tmp/bench_Grammar.") + std::to_string(getpid()) + "." + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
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

// Expansions per second of the reference warm: one node process, the
// grammar loaded once, half a second of warm-up, then a second timed.
double WarmReferenceRate(const std::string& grammar) {
  const std::string result = WriteTemp("", "warm.txt");
  RunQuiet({RHYMELL_NODE_PATH, RHYMELL_WARM_REFERENCE_SCRIPT, grammar, Seed, "0.5", "1.0", result});
  double count = 0, seconds = 0;
  std::istringstream(ReadFile(result)) >> count >> seconds;
  std::remove(result.c_str());
  if (count <= 0 || seconds <= 0) Die("the warm reference wrote no figure for " + grammar);
  return count / seconds;
}

// rhymell-cli's expansions per second, process start included, over a run
// of at least 0.3 s: the count doubles from `count` until a run takes that.
double CliRate(const std::string& grammar, long count) {
  for (;;) {
    const double seconds = RunQuiet(Cli(grammar, count)).Seconds;
    if (seconds >= 0.3 || count > (1L << 29)) return static_cast<double>(count) / seconds;
    count *= 2;
  }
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
    grammar[std::string("s").append(std::to_string(i))] = rules;  // not "s" + …: a false -Wrestrict of g++ 12 at -O3
  }
  grammar["origin"] = {"#s0#", "#s0.capitalize#"};
  return grammar.dump();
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
  std::vector<double> cliRates, refRates, warmRates;
  for (int i = 0; i < repeats; ++i) {
    refRates.push_back(static_cast<double>(referenceCount) / RunQuiet(Reference(grammar, referenceCount)).Seconds);
    warmRates.push_back(WarmReferenceRate(grammar));
    cliRates.push_back(static_cast<double>(cliCount) / RunQuiet(Cli(grammar, cliCount)).Seconds);
  }
  const double cli = Median(cliRates), ref = Median(refRates), warm = Median(warmRates), ratio = cli / warm;
  std::printf("%s: medians of %d runs; rhymell-cli's process start included\n", label.c_str(), repeats);
  std::printf("  %-52s %12.0f expansions/s (%ld a run)\n", "rhymell-cli --grammar > /dev/null", cli, cliCount);
  std::printf("  %-52s %12.0f expansions/s (1 s after 0.5 s)\n", "reference warm (tracery-grammar 2.8.4, node)", warm);
  std::printf("  %-52s %12.0f expansions/s (%ld a run)\n", "reference with its start (a node process a run)", ref,
              referenceCount);
  std::printf(
      "summary: grammar %s: rhymell-cli %.0f/s, reference warm %.0f/s, ratio against the warm reference %.0fx "
      "(target >= %.0fx: %s); against the reference with its start %.0fx\n",
      label.c_str(), cli, warm, ratio, TargetRatio, Verdict(ratio >= TargetRatio), cli / ref);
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
    const TChild child = RunAnyQuiet(Cli(path, c.Count));
    std::remove(path.c_str());
    const bool met = child.Seconds < HostileSeconds && child.MaxRssKiB < HostileRssKiB && child.ExitCode != 3;
    std::printf(
        "summary: grammar hostile %s: %.2f s (%.2f s CPU), peak RSS %.1f MiB, exit %d (target < %.0f s, < %ld MiB: "
        "%s)\n",
        c.Label, child.Seconds, child.CpuSeconds, child.MaxRssKiB / 1024.0, child.ExitCode, HostileSeconds,
        HostileRssKiB / 1024, Verdict(met));
  }
}

// ---- The floor: a run's choices recorded once, then only its draws and its
// ---- output copies replayed.

constexpr long FloorCount = 20000;  // expansions a floor is recorded for

// What a run of the engine chose and wrote: the number each draw was made
// among, and the pieces of each expansion's text as the engine copies them
// into its output (a literal text of a rule, a pushed text, a tag's text
// that modifiers made), one after another in Text.
struct TRecording {
  std::vector<int> Draws;
  std::vector<std::size_t> DrawEnds;  // each expansion's end in Draws
  std::string Text;
  std::vector<std::uint32_t> Pieces;   // each piece's length
  std::vector<std::size_t> PieceEnds;  // each expansion's end in Pieces
  std::uint64_t Chosen = 0;            // the sum of the indices drawn, to check the replay
};

// Records through the expander's listener. Texts written inside an action
// are none of the output; a tag whose modifiers made its text is one piece,
// in place of the pieces it was made from.
class TRecorder final : public TExpansionListener {
 public:
  explicit TRecorder(TRecording& recording) : recording_(recording) {}
  void TagStarted(const TTagChoice& choice) override {
    if (choice.Index >= 0) {  // a draw (none for a symbol without rules)
      recording_.Draws.push_back(choice.Of);
      recording_.Chosen += static_cast<std::uint64_t>(choice.Index);
    }
    if (actions_ == 0) tags_.push_back({recording_.Pieces.size(), recording_.Text.size(), false});
  }
  void TextWritten(std::string_view text) override {
    if (actions_ > 0 || text.empty()) return;
    recording_.Text.append(text);
    recording_.Pieces.push_back(static_cast<std::uint32_t>(text.size()));
  }
  void ModifierApplied(const TModifier&, std::string_view) override {
    if (actions_ == 0) tags_.back().Modified = true;
  }
  void TagEnded(int, std::string_view text) override {
    if (actions_ > 0) return;
    const TTag tag = tags_.back();
    tags_.pop_back();
    if (!tag.Modified) return;
    recording_.Pieces.resize(tag.Piece);
    recording_.Text.resize(tag.Offset);
    TextWritten(text);
  }
  void ActionStarted(const TOp&) override { ++actions_; }
  void ActionEnded(const TOp&) override { --actions_; }
  void Pushed(int, const std::vector<std::string>&) override {}
  void Popped(int) override {}

 private:
  struct TTag {
    std::size_t Piece, Offset;
    bool Modified;
  };
  TRecording& recording_;
  std::vector<TTag> tags_;
  int actions_ = 0;
};

// The engine as rhymell-cli runs it: a fresh expander seeded as the
// benchmark seeds rhymell-cli, each expansion a line of the output stream.
struct TEngineRun {
  explicit TEngineRun(const TGrammar& grammar) : Expander(grammar, Random) { Random.SetSeed(SeedValue); }
  TPoemRandom Random{[] { return SeedValue; }};
  TExpander Expander;
};

TRecording Record(const TGrammar& grammar, int origin, long count) {
  TRecording recording;
  TEngineRun run(grammar);
  TRecorder recorder(recording);
  run.Expander.SetListener(&recorder);
  std::string expansion;
  for (long i = 0; i < count; ++i) {
    const std::size_t text = recording.Text.size();
    run.Expander.Expand(origin, expansion);
    recording.DrawEnds.push_back(recording.Draws.size());
    recording.PieceEnds.push_back(recording.Pieces.size());
    if (recording.Text.compare(text, std::string::npos, expansion) != 0)
      Die("the pieces recorded do not make the expansion '" + expansion + "'");
  }
  return recording;
}

// Both write to /dev/null through rhymell-cli's own output stream. Neither
// is inlined, so that callgrind can count each apart.
[[gnu::noinline]] void RunEngine(const TGrammar& grammar, int origin, long count, TOutputStream& sink) {
  TEngineRun run(grammar);
  std::string expansion;
  for (long i = 0; i < count; ++i) {
    run.Expander.Expand(origin, expansion);
    sink.WriteLine(expansion);
  }
}

[[gnu::noinline]] std::uint64_t RunFloor(const TRecording& recording, TOutputStream& sink) {
  TPoemRandom random([] { return SeedValue; });
  random.SetSeed(SeedValue);
  std::uint64_t chosen = 0;
  std::size_t draw = 0, piece = 0;
  const char* text = recording.Text.data();
  for (std::size_t i = 0; i < recording.DrawEnds.size(); ++i) {
    for (; draw < recording.DrawEnds[i]; ++draw)
      chosen += static_cast<std::uint64_t>(random.DrawIndex(recording.Draws[draw]));
    for (; piece < recording.PieceEnds[i]; ++piece) {
      sink.Write(std::string_view(text, recording.Pieces[piece]));
      text += recording.Pieces[piece];
    }
    sink.WriteLine({});
  }
  return chosen;
}

int Origin(const TGrammar& grammar, const std::string& path) {
  const int origin = grammar.FindSymbol("origin");
  if (origin < 0) Die(path + " has no symbol 'origin'");
  return origin;
}

// bench_Grammar profile GRAMMAR COUNT engine|floor: one of the two alone.
int Profile(const std::string& path, long count, const std::string& what) {
  const TGrammar grammar = LoadGrammar(ReadFile(path));
  const int origin = Origin(grammar, path);
  const int devNull = open("/dev/null", O_WRONLY);
  TOutputStream sink(devNull);
  if (what == "engine") {
    RunEngine(grammar, origin, count, sink);
  } else {
    const TRecording recording = Record(grammar, origin, count);
    if (RunFloor(recording, sink) != recording.Chosen) Die("the floor did not draw what the engine drew");
    // What the floor is made of, for the notes (on stderr: callgrind's own
    // output goes there too).
    std::fprintf(stderr, "per expansion: %.1f draws, %.1f pieces, %.1f bytes\n",
                 static_cast<double>(recording.Draws.size()) / static_cast<double>(count),
                 static_cast<double>(recording.Pieces.size()) / static_cast<double>(count),
                 static_cast<double>(recording.Text.size()) / static_cast<double>(count));
  }
  sink.Flush();
  close(devNull);
  return 0;
}

// The instructions of COUNT expansions of the engine or of its floor, as
// callgrind counts them in the run's function alone; 0 without valgrind.
double Instructions(const std::string& grammar, long count, const std::string& what) {
  if (std::string(RHYMELL_VALGRIND_PATH).empty()) return 0;
  const std::string out = WriteTemp("", "callgrind.out");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  RunQuiet({RHYMELL_VALGRIND_PATH, "--tool=callgrind", "--callgrind-out-file=" + out, "--collect-atstart=no",
            std::string("--toggle-collect=*") + (what == "engine" ? "RunEngine" : "RunFloor") + "*", self, "profile",
            grammar, std::to_string(count), what});
  std::istringstream lines(ReadFile(out));
  std::remove(out.c_str());
  double total = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
      total = std::atof(line.c_str() + line.find(':') + 1);
  if (total <= 0) Die("callgrind counted nothing for " + grammar);
  return total;
}

// The engine's time over its floor's, on the same FloorCount expansions
// (the median of REPEATS rounds, each round the engine then the floor, each
// repeated until it has run for 0.1 s).
double TimedFloorRatio(const std::string& path, int repeats) {
  const TGrammar grammar = LoadGrammar(ReadFile(path));
  const int origin = Origin(grammar, path);
  const TRecording recording = Record(grammar, origin, FloorCount);
  const int devNull = open("/dev/null", O_WRONLY);
  TOutputStream sink(devNull);
  const auto secondsOf = [](auto&& run) {
    const auto start = Clock::now();
    long times = 0;
    double seconds = 0;
    do {
      run();
      ++times;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.1);
    return seconds / static_cast<double>(times);
  };
  std::vector<double> ratios;
  for (int i = 0; i < repeats; ++i) {
    const double engine = secondsOf([&] { RunEngine(grammar, origin, FloorCount, sink); });
    const double floor = secondsOf([&] {
      if (RunFloor(recording, sink) != recording.Chosen) Die(path + ": the floor did not draw what the engine drew");
    });
    ratios.push_back(engine / floor);
  }
  sink.Flush();
  close(devNull);
  return Median(ratios);
}

constexpr double CorpusMedianTarget = 300.0;
constexpr double FloorMedianTarget = 3.0, FloorEveryTarget = 5.0;

struct TRange {
  double Min = 0, Median = 0, Max = 0;
};

TRange RangeOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), rhymell::bench::Median(values), values.back()};
}

// Every grammar of the corpus: the same bytes as the reference first, then
// expansions per second of rhymell-cli (process start included, a run of
// 0.3 s or more) against the reference warm and against the reference with
// its start (medians of REPEATS runs), and the engine against its floor.
void Corpus(int repeats) {
  const char* folder = std::getenv("RHYMELL_GRAMMAR_CORPUS");
  const std::string dir = folder ? folder : RHYMELL_GRAMMAR_CORPUS_DIR;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  const bool counted = !std::string(RHYMELL_VALGRIND_PATH).empty();
  std::printf("corpus %s%s: medians of %d runs\n", dir.c_str(), folder ? "" : " (RHYMELL_GRAMMAR_CORPUS not set)",
              repeats);
  std::printf("  warm: against the reference warm (one node process, the grammar loaded once, 1 s after 0.5 s)\n");
  std::printf("  with start: against the reference with its start (a node process for each 1,000 expansions)\n");
  std::printf("  engine/floor: the engine's cost over its floor's on %ld expansions, in %s (and in time)\n", FloorCount,
              counted ? "instructions under callgrind" : "time (no valgrind)");
  std::printf("  %-32s %12s %12s %7s %12s %7s %14s\n", "grammar", "rhymell/s", "warm ref/s", "warm", "ref+start/s",
              "w.start", "engine/floor");
  std::vector<double> warmRatios, coldRatios, floorRatios;
  const std::string cliOut = WriteTemp("", "cli.txt"), refOut = WriteTemp("", "ref.txt");
  for (const std::string& file : files) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (RunAnyQuiet(Cli(file, 200, cliOut)).ExitCode != 0 || RunAnyQuiet(Reference(file, 200, refOut)).ExitCode != 0 ||
        ReadFile(cliOut) != ReadFile(refOut)) {
      std::printf("  %-32s not compared: the outputs differ or one of them failed\n", name.c_str());
      continue;
    }
    constexpr long ReferenceCount = 1000, CliCount = 100000;
    std::vector<double> cliRates, coldRates, warmRates;
    for (int i = 0; i < repeats; ++i) {
      coldRates.push_back(ReferenceCount / RunQuiet(Reference(file, ReferenceCount)).Seconds);
      warmRates.push_back(WarmReferenceRate(file));
      cliRates.push_back(CliRate(file, CliCount));
    }
    const double cli = Median(cliRates), warm = Median(warmRates), cold = Median(coldRates);
    const double timedFloor = TimedFloorRatio(file, repeats);
    const double floorRatio =
        counted ? Instructions(file, FloorCount, "engine") / Instructions(file, FloorCount, "floor") : timedFloor;
    warmRatios.push_back(cli / warm);
    coldRatios.push_back(cli / cold);
    floorRatios.push_back(floorRatio);
    std::printf("  %-32s %12.0f %12.0f %6.0fx %12.0f %6.0fx %6.2fx (%.2fx)\n", name.c_str(), cli, warm, cli / warm,
                cold, cli / cold, floorRatio, timedFloor);
  }
  std::remove(cliOut.c_str());
  std::remove(refOut.c_str());
  if (warmRatios.empty()) {
    std::printf("summary: grammar corpus: none of the %zu grammars in %s could be compared (see MANIFEST.md there)\n",
                files.size(), dir.c_str());
    return;
  }
  const TRange warm = RangeOf(warmRatios), cold = RangeOf(coldRatios), floor = RangeOf(floorRatios);
  std::printf(
      "summary: grammar corpus of %zu (of %zu): against the warm reference min %.0fx, median %.0fx, max %.0fx "
      "(target min >= %.0fx, median >= %.0fx: %s)\n",
      warmRatios.size(), files.size(), warm.Min, warm.Median, warm.Max, TargetRatio, CorpusMedianTarget,
      Verdict(warm.Min >= TargetRatio && warm.Median >= CorpusMedianTarget));
  std::printf(
      "summary: grammar corpus of %zu: against the reference with its start (node's start in its time) min %.0fx, "
      "median %.0fx, max %.0fx\n",
      coldRatios.size(), cold.Min, cold.Median, cold.Max);
  std::printf(
      "summary: grammar corpus of %zu: engine over its floor, in %s, min %.2fx, median %.2fx, max %.2fx (target "
      "median <= %.0fx, every <= %.0fx: %s)\n",
      floorRatios.size(), counted ? "instructions" : "time", floor.Min, floor.Median, floor.Max, FloorMedianTarget,
      FloorEveryTarget, Verdict(floor.Median <= FloorMedianTarget && floor.Max <= FloorEveryTarget));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "profile" &&
      (std::string(argv[4]) == "engine" || std::string(argv[4]) == "floor") && std::atol(argv[3]) > 0)
    return Profile(argv[2], std::atol(argv[3]), argv[4]);
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::string part = argc > 2 ? argv[2] : "";
  if (repeats < 1 || (!part.empty() && part != "hostile" && part != "corpus"))
    Die("usage: bench_Grammar [REPEATS] [hostile|corpus], or bench_Grammar profile GRAMMAR COUNT engine|floor");
  if (part == "hostile") return Hostile(), 0;
  if (part == "corpus") return Corpus(repeats), 0;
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
  Hostile();
  Corpus(repeats);
  return 0;
}
