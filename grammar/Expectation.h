// How big an expansion is to be expected, without running it. Each tag
// chooses one of its symbol's rules with equal chance, as the expander does,
// so an expansion is a branching process: a symbol's rule makes copies of the
// symbols its tags name. Its mean matrix (how many of each symbol one
// expansion of a symbol makes on average) gives, per set of symbols that
// reach one another, a linear system for the expected number of symbol
// expansions and the expected length of the text, solved exactly. Where the
// matrix's spectral radius on such a cycle is 1 or more the system has no
// finite solution: the recursion is runaway, even though most expansions may
// finish. How likely one expansion is to finish at all is the least fixed
// point of the rules' generating functions, iterated from 0.
//
// The length is counted in characters (Unicode code points). Modifiers whose
// effect depends on the text they end (.s, .a, .ed, .firstS, .replace) are
// counted at their usual effect, and the length is then an estimate.
//
// Symbols that actions set or pop (keys) change their rules during a run:
// what reads one depends on the run. Such a tag is a leaf here.
//
// Everything is bounded: the work is counted (one unit for each coefficient
// used), dense elimination is used only for the cycles it can afford, the
// larger cycles are iterated, and what the work cannot decide is said to be
// not worked out. What it holds is memory counted against the memory
// budget beside the grammar (a TMemoryMeter, shared with the analysis that
// runs beside it): past the budget it throws TBudgetError.
#pragma once

#include <cstdint>
#include <vector>

#include "grammar/Budgets.h"
#include "grammar/Grammar.h"

namespace rhymell::grammar {

struct TExpected {
  enum class TKind : std::uint8_t {
    Finite,        // Expansions and Length hold the figures
    Infinite,      // runaway recursion: in a runaway cycle, or reaching one (Cycle)
    DependsOnRun,  // it reads a key that actions set (Key)
    NotWorkedOut,  // the work budget ran out first
  };
  TKind Kind = TKind::Finite;
  double Expansions = 1;         // symbol expansions, itself included
  double Length = 0;             // characters
  bool LengthEstimated = false;  // modifiers counted at their usual effect
  // The chance that one expansion finishes; a number below 0 when it was
  // not worked out.
  double FinishProbability = 1;
  int Key = -1;    // DependsOnRun: a key it reads
  int Cycle = -1;  // Infinite: the runaway cycle (an index of RunawayCycles())
};

struct TRunawayCycle {
  std::vector<int> Symbols;  // in the order of the file
  // The spectral radius of the cycle's mean matrix: for one symbol, how many
  // copies of itself one expansion makes on average.
  double MeanCopies = 1;
};

class TExpectation {
 public:
  // Coefficients touched by the whole analysis: dense elimination of a
  // cycle of k symbols costs about k^3/3 a system, an iteration one unit a tag.
  static constexpr std::uint64_t DefaultWork = 40'000'000;

  // Counts what it holds on `memory` (the analysis' meter, or one made for
  // it alone), which must outlive the construction.
  TExpectation(const TGrammar& grammar, TMemoryMeter& memory, std::uint64_t work = DefaultWork);

  const TExpected& Of(int symbol) const { return expected_[static_cast<std::size_t>(symbol)]; }
  const std::vector<TRunawayCycle>& RunawayCycles() const { return cycles_; }

 private:
  struct TEdge {
    int Child = -1;
    double Expansions = 0;  // copies a rule makes on average, all tags
    double Length = 0;      // copies whose text reaches the output
  };
  struct TChoiceTags {  // one rule's tags, for the generating function
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };

  void GatherEdges();
  std::vector<std::vector<int>> Components() const;
  void Solve(const std::vector<int>& component);
  enum class TVerdict : std::uint8_t { Finite, Runaway, Undecided };
  TVerdict SolveDense(const std::vector<int>& component, std::vector<double>& expansions, std::vector<double>& length);
  TVerdict SolveIterated(const std::vector<int>& component, std::vector<double>& expansions,
                         std::vector<double>& length, double& radius);
  double SpectralRadius(const std::vector<int>& component, TVerdict& verdict);
  void SolveFinishing(const std::vector<int>& component, bool subcritical, bool critical);
  double Outside(int member, bool length) const;
  bool Spend(std::uint64_t units);
  // Counts what the lists of the whole analysis took beyond what is counted.
  void ChargeLists();

  const TGrammar& grammar_;
  TMemoryMeter& memory_;
  std::size_t charged_ = 0;  // the lists' bytes counted so far
  std::uint64_t work_;
  std::vector<TExpected> expected_;
  std::vector<bool> inner_;  // has rules of its own that no action changes
  std::vector<int> place_;   // a symbol's index in the component being solved, or -1
  std::vector<std::vector<TEdge>> edges_;
  std::vector<double> ownLength_;  // the text its rules write themselves, on average
  std::vector<std::uint32_t> firstChoice_;
  std::vector<TChoiceTags> choices_;
  std::vector<std::pair<int, int>> choiceTags_;  // (symbol, copies) of each rule's tags
  std::vector<TRunawayCycle> cycles_;
};

}  // namespace rhymell::grammar
