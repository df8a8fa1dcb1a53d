// What can be known about a grammar without expanding it: which symbols are
// used but never given rules, which the start symbol never reaches, which
// can never finish, and how many different derivations the start symbol has.
// Everything is worked out from the compiled rules, in time linear in their
// size (the counts aside), and without recursion on the C stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generator/BigCount.h"
#include "grammar/Budgets.h"
#include "grammar/Findings.h"
#include "grammar/Grammar.h"

namespace rhymell::grammar {

// One symbol as --symbols shows it.
struct TSymbolFacts {
  bool Reachable = false;  // from the start symbol, through tags in rules and actions
  bool CanFinish = true;   // some rule of it ends without leading back into it
  bool SetByActions = false;
  std::vector<int> Uses;  // the symbols its rules' tags name, in order of first use
  std::vector<int> Sets;  // the keys its rules' actions push or pop
};

struct TDerivations {
  enum class TKind : std::uint8_t { Exact, Unbounded, DependsOnRun };
  TKind Kind = TKind::Exact;
  TBigCount Count;  // Exact only
  // Unbounded: a symbol that can expand into itself; DependsOnRun: the key
  // an action sets; Where: the symbol whose rule holds that action.
  int Symbol = -1;
  int Where = -1;
};

class TGrammarAnalysis {
 public:
  // Steps (cells of the edit distance) that all "did you mean" guesses of
  // one grammar may take together.
  static constexpr std::uint64_t SuggestionWork = 50'000'000;

  // `origin` names the start symbol, which the grammar may lack. What the
  // analysis holds counts against the memory budget beside the grammar, and
  // the count's arithmetic against the work budget; either throws
  // TBudgetError when it runs out.
  TGrammarAnalysis(const TGrammar& grammar, std::string_view origin, const TBudgets& budgets = {});

  // The grammar and what the analysis holds, as counted against the memory
  // budget: what runs beside the analysis (TExpectation) counts on it too.
  TMemoryMeter& Memory() const { return memory_; }

  // The start symbol's index; -1 when the grammar does not define it.
  int Origin() const { return origin_; }

  const TSymbolFacts& Facts(int symbol) const { return facts_[static_cast<std::size_t>(symbol)]; }
  // The symbols in the order of the file: the grammar's names first, then
  // the names that only rules use.
  std::vector<int> SymbolsInFileOrder() const;
  // Every finding, and `more` found elsewhere, sorted by place.
  std::vector<TFinding> Findings(std::vector<TFinding> more = {}) const;
  // How many different sequences of choices expand the start symbol, which
  // the grammar must define.
  TDerivations CountDerivations() const;

 private:
  struct TRuleFacts {
    int Symbol = -1;
    int Number = 0;               // from 1
    std::vector<int> TagSymbols;  // every tag, actions' tags included, with repeats
    std::vector<int> ActionOps;   // the push, pop and run ops in it
  };

  void GatherRules();
  void FindReachable();
  void FindFinishing();
  bool Blocking(int symbol) const;
  bool RuleFinishes(const TRuleFacts& rule) const;
  std::string Suggestion(int symbol) const;
  TBigCount CountOf(const std::vector<const TRuleFacts*>& rules, const std::vector<TBigCount>& counts,
                    TWorkMeter& work) const;

  void Keep(std::vector<TFinding>& findings, TFinding finding) const;
  template <typename T>
  void ChargeGrowth(const std::vector<T>& list, std::size_t& counted) const;

  void AddSymbolFindings(std::vector<TFinding>& findings) const;
  void AddLoaderWarnings(std::vector<TFinding>& findings) const;
  void AddRuleFindings(const TRuleFacts& rule, std::vector<TFinding>& findings) const;
  void AddOpFindings(const TRuleFacts& rule, const TOp& op, std::vector<TFinding>& findings) const;

  const TGrammar& grammar_;
  TBudgets budgets_;
  mutable TMemoryMeter memory_;  // the grammar and everything the analysis holds
  std::string originName_;
  int origin_;
  std::vector<TSymbolFacts> facts_;
  std::vector<bool> pushed_;       // the target of some push (not only of a POP)
  std::vector<bool> read_;         // named by some tag
  std::vector<TRuleFacts> rules_;  // the grammar's own rules, in file order
  // "Did you mean": the names that exist, the guesses made so far, and the
  // work left for comparing names (so that a huge grammar stays quick; once
  // it is spent, no more guesses are made).
  mutable std::vector<std::string> knownNames_;
  mutable std::unordered_map<int, std::string> suggestions_;
  mutable std::uint64_t suggestionWork_ = SuggestionWork;
};

// The closest of `candidates` to `name` by edit distance, when it is close
// enough to be a likely slip; otherwise empty. Each comparison takes its
// cells from `work`; when they are spent, the answer is empty and `work` 0.
std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates, std::uint64_t& work);

}  // namespace rhymell::grammar
