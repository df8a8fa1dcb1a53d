// Expands a compiled grammar as the reference implementation does, draw for
// draw: every choice among n rules takes one DrawIndex(n) from the program's
// random source, even when n is 1, and the symbols' rule stacks (changed by
// actions) carry over from one expansion to the next.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "generator/PoemRandom.h"
#include "grammar/Grammar.h"

namespace rhymell::grammar {

// Bounds that a sound grammar never reaches; see docs/grammar.md.
struct TExpansionLimits {
  int MaxDepth = 1000;                    // nested symbols and actions
  std::size_t MaxTextBytes = 16u << 20;   // text made during one expansion
  std::size_t MaxStateBytes = 64u << 20;  // text held by actions' pushes
  std::size_t MaxSteps = 10'000'000;      // symbols expanded in one expansion
};

// An expansion that had to stop; the expansions before it are whole.
class TExpansionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TExpander {
 public:
  // Called the first time a symbol without rules is met (it is written as
  // "((name))"); in strict mode that is an error instead.
  using MissingSymbolHandler = std::function<void(std::string_view name)>;

  TExpander(const TGrammar& grammar, TPoemRandom& random, TExpansionLimits limits = {});

  void SetStrict(bool strict) { strict_ = strict; }
  void OnMissingSymbol(MissingSymbolHandler handler) { onMissing_ = std::move(handler); }

  // Replaces `out` with one expansion of `symbol`, as "#symbol#" would give.
  void Expand(int symbol, std::string& out);

 private:
  // The grammar's own rules (Pushed false) or the texts an action pushed.
  struct TRuleSet {
    bool Pushed = false;
    std::vector<std::string> Texts;
  };
  struct TSymbolState {
    std::vector<TRuleSet> Stack;
    bool Exists = false;
    bool Warned = false;
  };

  void ExpandRule(int rule, std::string& out, int depth);
  void ExpandTag(const TTagOp& tag, std::string& out, int depth);
  void ExpandSymbol(int symbol, std::string& out, int depth);
  void RunAction(const TOp& action, int depth);
  void RunExpandingAction(const TOp& action, int depth);
  void Pop(int symbol);
  void Missing(int symbol, std::string& out);
  std::string& Buffer(int depth);
  void Grew(std::size_t bytes);
  [[noreturn]] void TooDeep() const;

  const TGrammar& grammar_;
  TPoemRandom& random_;
  TExpansionLimits limits_;
  bool strict_ = false;
  MissingSymbolHandler onMissing_;
  std::vector<TSymbolState> states_;
  std::vector<std::vector<std::string>> spareTexts_;  // popped sets, kept for their capacity
  std::size_t stateBytes_ = 0;
  std::vector<std::string> buffers_;  // working text, one per depth
  std::vector<int> chain_;            // the symbols being expanded, outermost first
  std::size_t textBytes_ = 0;
  std::size_t steps_ = 0;
  int nesting_ = 0;
  std::string scratch_;
};

}  // namespace rhymell::grammar
