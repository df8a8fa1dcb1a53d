// Expands a compiled grammar as the reference implementation does, draw for
// draw: every choice among n rules takes one DrawIndex(n) from the program's
// random source, even when n is 1, and the symbols' rule stacks (changed by
// actions) carry over from one expansion to the next.
//
// The expansion runs on a stack of frames of its own, never on the C stack,
// so its depth is bounded only by the budgets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "generator/PoemRandom.h"
#include "grammar/Budgets.h"
#include "grammar/ExpansionListener.h"
#include "grammar/Grammar.h"

namespace rhymell::grammar {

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

  TExpander(const TGrammar& grammar, TPoemRandom& random, TBudgets budgets = {});

  void SetStrict(bool strict) { strict_ = strict; }
  void OnMissingSymbol(MissingSymbolHandler handler) { onMissing_ = std::move(handler); }
  // Not owned; null (the default) for none.
  void SetListener(TExpansionListener* listener) { listener_ = listener; }

  // Replaces `out` with one expansion of `symbol`, as "#symbol#" would give.
  // Throws TExpansionError when a budget is spent; `out` is then empty.
  void Expand(int symbol, std::string& out);

  // The memory the expansion holds as counted against the budget: the
  // grammar, the expander's own and the listener's.
  std::size_t MemoryHeld() const { return HeldBytes(); }

 private:
  // The grammar's own rules (Pushed false) or the texts an action pushed.
  struct TRuleSet {
    bool Pushed = false;
    std::vector<std::string> Texts;
    std::size_t Bytes = 0;  // what Texts hold, as counted against the budget
  };
  struct TSymbolState {
    std::vector<TRuleSet> Stack;
    bool Exists = false;
    bool Warned = false;
    bool EverPopped = false;  // some POP or tag undoes a push of it
  };
  enum class TFrameKind : std::uint8_t { Rule, Tag, Push, Run };
  // One step of the expansion in progress.
  struct TFrame {
    TFrameKind Kind = TFrameKind::Rule;
    int Op = -1;      // Tag, Push, Run: the tag or action (-1: the start symbol's tag); Rule: the plain tag it
                      // stands for (-1: its tag has a frame of its own, or it is an action's rule)
    int Symbol = -1;  // Rule: whose rule this is (-1 in an action); Tag: its symbol
    int Rule = -1;    // Rule: the rule; Tag: the rule chosen (for messages)
    int Next = 0;     // Rule: the next op; Tag: the next action, then the symbol, then the end; Push: the next value
    std::size_t Start = 0;  // where the frame's text begins in the output
  };
  // A plain tag (no actions, no modifiers) needs no frame: its rule's frame
  // stands for it. Once that rule is at its last op, its frame goes, and the
  // tag is kept here, for messages only, until the frames above Depth are
  // done. A loop of such tags runs in flat memory: the same tag again at the
  // same depth adds to Count.
  struct TOpenTag {
    int Symbol = -1;
    int Rule = -1;
    std::uint32_t Depth = 0;
    std::uint32_t Count = 1;
  };

  void Run();
  void StepRule(std::size_t frame);
  void StepTag(std::size_t frame);
  void StepPush(std::size_t frame);
  void StepRun(std::size_t frame);
  void StartOp(int op);
  void StartAction(int op);
  // Defined in Expander.cpp, the only place that calls it.
  inline int ChooseRule(int symbol, bool& written);
  int ChooseOtherwise(int symbol, bool& written);
  void OpenTag(int symbol, int rule, std::size_t depth);
  void FinishOpenTags();
  template <typename TVisit>
  void VisitChain(TVisit&& visit) const;
  void FinishTag(std::size_t frame);
  void FinishPush(std::size_t frame);
  void Pop(int symbol);
  // A plain tag (no actions, no modifiers) has nothing to do after its
  // symbol's text, unless someone listens for its end.
  bool IsPlain(const TTagOp& tag) const {
    return tag.ActionCount == 0 && tag.ModifierCount == 0 && !listener_ && frames_.size() < UINT32_MAX;
  }
  void PushFrame(const TFrame& frame) {
    if (frames_.size() == frames_.capacity()) Charge(std::max<std::size_t>(frames_.capacity(), 16) * sizeof(TFrame));
    frames_.push_back(frame);
  }
  void Write(std::string_view text) {
    if (out_.size() + text.size() > out_.capacity()) GrowOutput(text.size());
    out_.append(text);
    if (listener_) listener_->TextWritten(text);
  }
  void GrowOutput(std::size_t more);
  void ApplyModifiers(const TTagOp& tag, std::size_t start);

  void Spend(std::uint64_t work) {
    work_ += work;
    if (work_ > budgets_.Work) SpentAll();
  }
  [[noreturn]] void SpentAll() const;
  // Nothing allocated, nothing to check: the budget is checked where a
  // block is taken.
  void Charge(std::size_t bytes) {
    if (bytes != 0) ChargeMore(bytes);
  }
  void ChargeMore(std::size_t bytes);
  std::size_t HeldBytes() const;
  std::string Place() const;
  std::string PlaceOf(int symbol, int rule) const;
  [[noreturn]] void Stop(const std::string& limit) const;

  const TGrammar& grammar_;
  TPoemRandom& random_;
  TBudgets budgets_;
  bool strict_ = false;
  MissingSymbolHandler onMissing_;
  TExpansionListener* listener_ = nullptr;
  std::vector<TSymbolState> states_;
  std::size_t stateBytes_ = 0;  // the pushed sets, as counted
  std::string out_;             // the expansion in progress; actions' texts at its end
  std::vector<TFrame> frames_;
  std::vector<TOpenTag> openTags_;   // plain tags whose rule has no frame left, by depth
  std::vector<std::size_t> bounds_;  // where each value of the pushes in progress begins
  std::string tagText_;              // a tag's text while its modifiers work on it
  std::string scratch_;
  std::uint64_t work_ = 0;
};

}  // namespace rhymell::grammar
