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
  // Not owned; null (the default) for none. A listener counts the memory
  // the expander holds (MemoryHeld) as the sets in use alone: no spares.
  void SetListener(TExpansionListener* listener) {
    listener_ = listener;
    ReleaseSpares();
  }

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
  // The symbol's sets, its own rules at the bottom: those below Depth are in
  // use, those above are spares, sets popped whose blocks the symbol's next
  // pushes take over (see ReleaseSpares).
  struct TSymbolState {
    std::vector<TRuleSet> Stack;
    std::size_t Depth = 0;
    bool Exists = false;
    bool Listed = false;  // among the symbols with spares
    int NextOwner = -1;   // the next of them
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
    int Next = 0;     // Rule: the next op (in TGrammar::Ops); Tag: the next action, then the symbol, then the end;
                      // Push: the next value
    int End = 0;      // Rule: the end of its ops, so that a step needs no lookup of the rule
    std::size_t Start = 0;  // where the frame's text begins in the output
  };
  // End sits in what was padding: the frames' memory, counted against the
  // budget, stays what it was, and so does the depth at which it runs out.
  static_assert(sizeof(TFrame) == 32);
  // Where a symbol's draw looks first: what is on top of its stack, and
  // its own rules' entries in TGrammar::SymbolEntries. One small record a
  // symbol, so that the common draw, and the draw of a pushed text, read
  // one place.
  struct TOwnRules {
    // What is on top of its stack: null for its own rules, the texts of a
    // pushed set, or NoTexts for none at all; kept by the pushes and POPs.
    const std::vector<std::string>* Top = nullptr;
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };
  static const std::vector<std::string> NoTexts;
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
  static constexpr std::size_t NoFrame = static_cast<std::size_t>(-1);
  inline std::size_t RunRuleOps(std::size_t frame);
  void StepTag(std::size_t frame);
  std::size_t RunModifiedTag(int op, const TTagOp& tag);
  void StepPush(std::size_t frame);
  void StepRun(std::size_t frame);
  void StartOp(int op);
  void StartAction(int op);
  // Defined in Expander.cpp, the only place that calls it.
  inline const TRuleEntry* ChooseRule(int symbol, bool& written);
  const TRuleEntry* ChooseOtherwise(int symbol, bool& written);
  void WritePushed(int symbol, const std::vector<std::string>& texts);
  void DropFrame(std::size_t frame);
  TFrame RuleFrame(int op, int symbol, int rule) const {
    const TRule& r = grammar_.Rules[static_cast<std::size_t>(rule)];
    return TFrame{TFrameKind::Rule, op, symbol, rule, r.FirstOp, r.FirstOp + r.OpCount, out_.size()};
  }
  TFrame EntryFrame(int op, int symbol, const TRuleEntry& entry) const {
    if (entry.Shape != TRuleShape::Ops) return RuleFrame(op, symbol, entry.Rule);
    const auto first = static_cast<int>(entry.First);
    return TFrame{TFrameKind::Rule, op, symbol, entry.Rule, first, first + static_cast<int>(entry.Count), out_.size()};
  }
  // A text of the grammar, unchecked: the loader made every range.
  std::string_view TextAt(std::uint32_t offset, std::uint32_t length) const {
    return std::string_view(grammar_.Text.data() + offset, length);
  }
  void OpenTag(int symbol, int rule, std::size_t depth);
  void FinishOpenTags();
  template <typename TVisit>
  void VisitChain(TVisit&& visit) const;
  void StartPush(int op, const TPushOp& push);
  void FinishPush(int op, std::size_t first, std::size_t start);
  void Pop(int symbol);
  TRuleSet& TakeSet(TSymbolState& state, std::size_t count);
  void ShowTop(int symbol);
  void ReleaseSpares();
  // A plain tag (no actions, no modifiers) has nothing to do after its
  // symbol's text, unless someone listens for its end.
  bool PlainTagsAllowed() const { return !listener_ && frames_.size() < UINT32_MAX; }
  bool IsPlain(const TTagOp& tag) const { return tag.ActionCount == 0 && tag.ModifierCount == 0 && PlainTagsAllowed(); }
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
  bool ApplyQuickly(const TModifier& modifier, std::size_t start);
  void ApplyModifier(const TModifier& modifier, std::size_t start);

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
  std::vector<TOwnRules> own_;  // by symbol, beside states_
  std::size_t stateBytes_ = 0;  // the pushed sets in use, as counted
  // Popped sets are kept for the pushes to come, so that a push that a tag
  // or a POP undoes takes no block of its own each time. They are memory
  // held and counted as such, but given back before a budget would run out
  // for them: the budget stops a grammar where it stopped without them.
  std::size_t spareBytes_ = 0;
  int firstOwner_ = -1;  // the symbols with spares, linked by TSymbolState::NextOwner
  std::string out_;      // the expansion in progress; actions' texts at its end
  std::vector<TFrame> frames_;
  std::vector<TOpenTag> openTags_;   // plain tags whose rule has no frame left, by depth
  std::vector<std::size_t> bounds_;  // where each value of the pushes in progress begins
  std::string tagText_;              // a tag's text while its modifiers work on it
  std::string scratch_;
  std::uint64_t work_ = 0;
  // Whether some text of the grammar holds one of # [ ] \: without one, no
  // expansion can make one, and a pushed text needs no look for it.
  bool pushesChecked_ = true;
};

}  // namespace rhymell::grammar
