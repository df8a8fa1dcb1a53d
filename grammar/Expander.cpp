#include "grammar/Expander.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

#include "grammar/Modifiers.h"

namespace rhymell::grammar {

namespace {

// Pushed texts are used as plain text; # [ ] \ would make the reference
// parse them again, with results of its own. One pass over the text, a
// byte a lookup (the library's find_first_of looks each byte up in the set
// with a call).
constexpr auto RuleCharacters = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : std::string_view("#[]\\")) table[c] = true;
  return table;
}();
bool HoldsRuleCharacter(std::string_view text) {
  for (const char c : text)
    if (RuleCharacters[static_cast<unsigned char>(c)]) return true;
  return false;
}

// A pushed text in its block: the block is made anew unless it is exactly
// as large as a new one would be, so that it holds what is counted for it.
void AssignExactly(std::string& block, std::string_view text) {
  if (block.capacity() == std::max<std::size_t>(text.size(), std::string().capacity()))
    block.assign(text);
  else
    std::string(text).swap(block);
}

// A chain of symbols this deep that repeats a symbol is called endless
// recursion when a budget cuts it; a shallower one just ran out of budget.
constexpr std::size_t RecursionDepth = 1000;
constexpr std::size_t ModifierBytesPerWork = 64;

// What a string's heap block grows to when `needed` bytes must fit: the
// library doubles the capacity at least.
std::size_t Growth(std::size_t capacity, std::size_t needed) {
  return needed <= capacity ? 0 : HeapBytes(std::max(needed, 2 * capacity)) - HeapBytes(capacity);
}

}  // namespace

const std::vector<std::string> TExpander::NoTexts;

TExpander::TExpander(const TGrammar& grammar, TPoemRandom& random, TBudgets budgets)
    : grammar_(grammar),
      random_(random),
      budgets_(budgets),
      states_(grammar.Symbols.size()),
      own_(grammar.Symbols.size()) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const TSymbol& symbol = grammar.Symbols[i];
    own_[i] = TOwnRules{symbol.Defined ? nullptr : &NoTexts, static_cast<std::uint32_t>(symbol.FirstRule),
                        static_cast<std::uint32_t>(symbol.RuleCount)};
    if (!symbol.Defined) continue;
    states_[i].Exists = true;
    states_[i].Stack.emplace_back();
    states_[i].Depth = 1;
  }
  // An expansion writes the grammar's texts and names, the modifiers' own
  // words and pushed texts (each looked at when pushed): when none of the
  // first two holds one of # [ ] \, no pushed text can.
  const auto holds = [](const TModifier& m) {
    return HoldsRuleCharacter(m.Name) || HoldsRuleCharacter(m.From) || HoldsRuleCharacter(m.To);
  };
  pushesChecked_ =
      HoldsRuleCharacter(grammar.Text) || std::any_of(grammar.Modifiers.begin(), grammar.Modifiers.end(), holds);
  // A symbol that nothing ever pops shows only its top set: a push may
  // replace the set below it, so that bare pushes run in flat memory.
  for (const TOp& op : grammar.Ops) {
    if (const auto* pop = std::get_if<TPopOp>(&op)) states_[static_cast<std::size_t>(pop->Symbol)].EverPopped = true;
    if (const auto* tag = std::get_if<TTagOp>(&op))
      for (int action = tag->FirstAction; action < tag->FirstAction + tag->ActionCount; ++action)
        if (const auto* push = std::get_if<TPushOp>(&grammar.Ops[static_cast<std::size_t>(action)]))
          states_[static_cast<std::size_t>(push->Symbol)].EverPopped = true;
  }
}

void TExpander::Expand(int symbol, std::string& out) {
  work_ = 0;
  out_.clear();
  frames_.clear();
  openTags_.clear();
  bounds_.clear();
  out.clear();
  try {
    PushFrame(TFrame{TFrameKind::Tag, -1, symbol, -1, 0, 0, 0});
    Run();
  } catch (...) {
    out_.clear();
    frames_.clear();
    openTags_.clear();
    bounds_.clear();
    throw;
  }
  out.swap(out_);
}

void TExpander::Run() {
  while (!frames_.empty()) {
    const std::size_t top = frames_.size() - 1;
    if (!openTags_.empty() && openTags_.back().Depth > top) FinishOpenTags();
    switch (frames_[top].Kind) {
      case TFrameKind::Rule:
        StepRule(top);
        break;
      case TFrameKind::Tag:
        StepTag(top);
        break;
      case TFrameKind::Push:
        StepPush(top);
        break;
      case TFrameKind::Run:
        StepRun(top);
        break;
    }
  }
}

// Runs the rule's ops until one needs a frame of its own: texts are written
// here, and so is a plain tag whose text is known at its draw (a rule that
// is a text alone, a pushed text), so that a rule of words and one-word
// symbols goes by without a frame for each. The place in the rule is kept
// in a local and stored only when another step takes over. A rule drawn for
// a plain tag is run on at once, in the frame made for it, as the loop of
// frames would run it next.
void TExpander::StepRule(std::size_t frame) {
  for (std::size_t next = frame; next != NoFrame;) next = RunRuleOps(next);
}

// The rule's ops until one needs a frame: returns the frame of a rule drawn
// to run next, or NoFrame when another step takes over.
inline std::size_t TExpander::RunRuleOps(std::size_t frame) {
  const TOp* const ops = grammar_.Ops.data();
  const bool plain = PlainTagsAllowed();
  int next = frames_[frame].Next;
  const int end = frames_[frame].End;
  while (next < end) {
    const int op = next++;
    const bool last = next == end;
    const TOp& o = ops[op];
    if (const auto* text = std::get_if<TTextOp>(&o)) {
      // Written before the frame goes: a message names the same rule either way.
      Write(TextAt(text->Text.Offset, text->Text.Length));
      continue;
    }
    const auto* tag = std::get_if<TTagOp>(&o);
    if (tag && plain && tag->ActionCount == 0 && tag->ModifierCount != 0) {
      // A tag with modifiers alone: as the steps below would take it, in
      // the same order of frames, without their turns of the loop.
      if (last)
        DropFrame(frame);
      else
        frames_[frame].Next = next;
      if (const std::size_t rule = RunModifiedTag(op, *tag); rule != NoFrame) return rule;
      if (last) return NoFrame;
      continue;
    }
    if (!tag || !plain || tag->ActionCount != 0 || tag->ModifierCount != 0) {
      // The rule's last op needs nothing of the rule after it: dropping the
      // frame first keeps a chain of symbols at one frame a symbol.
      if (last)
        DropFrame(frame);
      else
        frames_[frame].Next = next;
      StartOp(op);
      // Done at once (a push made without frames, a POP, a tag whose text
      // was there at its draw): the loop of frames would come back here.
      if (last || frames_.size() != frame + 1) return NoFrame;
      continue;
    }
    // A plain tag: its draw first, while this rule still names the place.
    bool written = false;
    const TRuleEntry* chosen = ChooseRule(tag->Symbol, written);
    if (!chosen || written) continue;
    // As above, and a chain of plain tags at no frame: the tag is kept (for
    // messages) until its rule's frames are done.
    if (last)
      DropFrame(frame);
    else
      frames_[frame].Next = next;
    PushFrame(EntryFrame(op, tag->Symbol, *chosen));
    return frames_.size() - 1;
  }
  frames_.pop_back();
  return NoFrame;
}

// A tag with modifiers and no actions, from its frame's start to its end
// when its text is written at its draw; else its frame stays, and the
// frame of the rule drawn (returned) runs next.
std::size_t TExpander::RunModifiedTag(int op, const TTagOp& tag) {
  const std::size_t at = frames_.size();
  PushFrame(TFrame{TFrameKind::Tag, op, tag.Symbol, -1, 1, 0, out_.size()});
  bool written = false;
  const TRuleEntry* chosen = ChooseRule(tag.Symbol, written);
  if (chosen) frames_[at].Rule = chosen->Rule;
  if (chosen && !written) {
    PushFrame(EntryFrame(-1, tag.Symbol, *chosen));
    return frames_.size() - 1;
  }
  ApplyModifiers(tag, frames_[at].Start);
  frames_.pop_back();
  return NoFrame;
}

// The top frame, a rule at its last op, goes; the plain tag it stood for is
// kept for messages.
void TExpander::DropFrame(std::size_t frame) {
  const TFrame done = frames_[frame];
  frames_.pop_back();
  if (done.Op >= 0) OpenTag(done.Symbol, done.Rule, frame);
}

void TExpander::OpenTag(int symbol, int rule, std::size_t depth) {
  if (!openTags_.empty()) {
    TOpenTag& last = openTags_.back();
    if (last.Symbol == symbol && last.Rule == rule && last.Depth == depth && last.Count < UINT32_MAX)
      return void(++last.Count);
  }
  // The old block is held while the new one is filled.
  if (openTags_.size() == openTags_.capacity())
    Charge(std::max<std::size_t>(2 * openTags_.capacity(), 16) * sizeof(TOpenTag));
  openTags_.push_back(TOpenTag{symbol, rule, static_cast<std::uint32_t>(depth), 1});
}

// The plain tags whose rules' frames are all gone are done.
void TExpander::FinishOpenTags() {
  while (!openTags_.empty() && openTags_.back().Depth >= frames_.size()) openTags_.pop_back();
}

void TExpander::StartOp(int op) {
  const TOp& o = grammar_.Ops[static_cast<std::size_t>(op)];
  if (const auto* text = std::get_if<TTextOp>(&o)) {
    Write(TextAt(text->Text.Offset, text->Text.Length));
  } else if (const auto* tag = std::get_if<TTagOp>(&o)) {
    if (!IsPlain(*tag)) {
      // Its first step now, as the loop of frames would take it next.
      PushFrame(TFrame{TFrameKind::Tag, op, tag->Symbol, -1, 0, 0, out_.size()});
      return StepTag(frames_.size() - 1);
    }
    bool written = false;
    const TRuleEntry* chosen = ChooseRule(tag->Symbol, written);
    if (chosen && !written) PushFrame(EntryFrame(op, tag->Symbol, *chosen));
  } else {
    StartAction(op);
  }
}

void TExpander::StartAction(int op) {
  Spend(1);
  const TOp& action = grammar_.Ops[static_cast<std::size_t>(op)];
  if (listener_) listener_->ActionStarted(action);
  if (const auto* pop = std::get_if<TPopOp>(&action)) {
    if (!states_[static_cast<std::size_t>(pop->Symbol)].Exists)
      throw TExpansionError("[" + Shortened(grammar_.Name(pop->Symbol)) + ":POP] on a symbol that was never set, in " +
                            Place());
    Pop(pop->Symbol);
    if (listener_) listener_->ActionEnded(action);
    return;
  }
  if (const auto* push = std::get_if<TPushOp>(&action)) return StartPush(op, *push);
  PushFrame(TFrame{TFrameKind::Run, op, -1, -1, 0, 0, out_.size()});
  StepRun(frames_.size() - 1);
}

// [symbol:values]: the values that need no frame (empty, one text, one plain
// tag whose text is written at its draw) are made here, one after another,
// and the set is pushed without a frame at all. At the first value that
// needs one, the push's frame is made as StepPush would have left it, and
// the steps go on from there. No message can tell: the push's frame and its
// values' frames name no symbol, and the frames' block already has room for
// both (else they are made as always, so that the memory counted grows at
// the same step).
void TExpander::StartPush(int op, const TPushOp& push) {
  const std::size_t start = out_.size();
  if (listener_ || frames_.capacity() - frames_.size() < 2)
    return PushFrame(TFrame{TFrameKind::Push, op, -1, -1, 0, 0, start});
  const std::size_t first = bounds_.size();
  for (int k = 0; k < push.RuleCount; ++k) {
    bounds_.push_back(out_.size());
    const int value = push.FirstRule + k;
    const TRule& rule = grammar_.Rules[static_cast<std::size_t>(value)];
    if (rule.OpCount == 0) continue;
    const auto waiting = [&] { return TFrame{TFrameKind::Push, op, -1, static_cast<int>(first), k + 1, 0, start}; };
    if (rule.OpCount == 1) {
      const TOp& o = grammar_.Ops[static_cast<std::size_t>(rule.FirstOp)];
      if (const auto* text = std::get_if<TTextOp>(&o)) {
        Write(TextAt(text->Text.Offset, text->Text.Length));
        continue;
      }
      if (const auto* tag = std::get_if<TTagOp>(&o); tag && IsPlain(*tag)) {
        bool written = false;
        const TRuleEntry* chosen = ChooseRule(tag->Symbol, written);
        if (!chosen || written) continue;
        // The value's own frame would be gone by now (the tag is its last op).
        PushFrame(waiting());
        return PushFrame(EntryFrame(rule.FirstOp, tag->Symbol, *chosen));
      }
    }
    PushFrame(waiting());
    return PushFrame(RuleFrame(-1, -1, value));
  }
  FinishPush(op, first, start);
}

void TExpander::StepTag(std::size_t frame) {
  const int op = frames_[frame].Op;
  const auto* tag = op < 0 ? nullptr : &std::get<TTagOp>(grammar_.Ops[static_cast<std::size_t>(op)]);
  const int actions = tag ? tag->ActionCount : 0;
  // The actions one after another while each is done at once (a POP, a
  // push made without frames): the loop of frames would come back here.
  while (frames_[frame].Next < actions) {
    StartAction(tag->FirstAction + frames_[frame].Next++);
    if (frames_.size() != frame + 1) return;
  }
  TFrame& f = frames_[frame];
  if (f.Next == actions) {
    ++f.Next;
    f.Start = out_.size();
    const int symbol = f.Symbol;
    bool written = false;
    const TRuleEntry* chosen = ChooseRule(symbol, written);
    if (chosen) frames_[frame].Rule = chosen->Rule;
    if (chosen && !written) return PushFrame(EntryFrame(-1, symbol, *chosen));
    // The tag's text is all there: it ends now.
  }
  const TFrame done = frames_[frame];
  if (tag) {
    ApplyModifiers(*tag, done.Start);
    // A tag's pushes last for the tag only; its POPs are not undone.
    for (int action = tag->FirstAction; action < tag->FirstAction + tag->ActionCount; ++action)
      if (const auto* push = std::get_if<TPushOp>(&grammar_.Ops[static_cast<std::size_t>(action)])) Pop(push->Symbol);
  }
  if (listener_) listener_->TagEnded(done.Symbol, std::string_view(out_).substr(done.Start));
  frames_.pop_back();
}

// The tag's symbol: one of its rules drawn, a pushed text or "((name))".
// Returns the grammar rule chosen, or null for none. A text is written here
// (`written`): a pushed text, "((name))", and a rule that is one text alone
// when it fits where the output is, so that nothing can run out in it (a
// message would name that rule); the caller pushes a frame for any other.
// Inline in the steps that call it: it runs once for every symbol expanded.
inline const TRuleEntry* TExpander::ChooseRule(int symbol, bool& written) {
  Spend(1);
  const TOwnRules& own = own_[static_cast<std::size_t>(symbol)];
  // The common case, without a listener to tell: one lookup for the rules,
  // one for the rule drawn.
  if (own.Top || listener_) {
    // A pushed text, without a listener: drawn here, without the call.
    if (own.Top != &NoTexts && own.Top && !listener_) {
      WritePushed(symbol, *own.Top);
      written = true;
      return nullptr;
    }
    return ChooseOtherwise(symbol, written);
  }
  const auto index = static_cast<std::uint32_t>(random_.DrawIndex(static_cast<int>(own.Count)));
  // No rules at all (an empty array): the draw is made, the text is empty.
  if (index >= own.Count) return nullptr;
  const TRuleEntry& entry = grammar_.SymbolEntries[own.First + index];
  if (entry.Shape == TRuleShape::Text) {
    if (out_.size() + entry.Count <= out_.capacity()) {
      out_.append(grammar_.Text.data() + entry.First, entry.Count);
      written = true;
    }
  } else if (entry.Shape == TRuleShape::Empty) {
    written = true;
  }
  return &entry;
}

// A pushed text: the draw and the text, the listener's record only when
// someone listens.
void TExpander::WritePushed(int symbol, const std::vector<std::string>& texts) {
  const int of = static_cast<int>(texts.size());
  const int index = random_.DrawIndex(of);
  const std::string& text = texts[static_cast<std::size_t>(index)];
  if (listener_) listener_->TagStarted(TTagChoice{symbol, index, of, -1, text});
  Write(text);
}

// The rest: a listener to tell, a symbol without rules, a pushed set.
const TRuleEntry* TExpander::ChooseOtherwise(int symbol, bool& written) {
  const std::vector<std::string>* const top = own_[static_cast<std::size_t>(symbol)].Top;
  written = true;
  if (top && top != &NoTexts) {
    WritePushed(symbol, *top);
    return nullptr;
  }
  TTagChoice choice{symbol, -1, 0, -1, {}};
  if (top == &NoTexts) {
    TSymbolState& state = states_[static_cast<std::size_t>(symbol)];
    const std::string_view name = grammar_.Name(symbol);
    if (strict_) throw TExpansionError("the symbol '" + Shortened(name) + "' has no rules here (--strict)");
    if (!state.Warned && onMissing_) onMissing_(name);
    state.Warned = true;
    if (listener_) listener_->TagStarted(choice);
    Write(std::string("((").append(name).append("))"));
    return nullptr;
  }
  const std::span<const TRuleEntry> entries = grammar_.OwnEntries(symbol);
  choice.Of = static_cast<int>(entries.size());
  choice.Index = random_.DrawIndex(choice.Of);
  const TRuleEntry* entry = nullptr;
  if (static_cast<std::size_t>(choice.Index) < entries.size()) {
    entry = &entries[static_cast<std::size_t>(choice.Index)];
    choice.Rule = entry->Rule;
  }
  if (listener_) listener_->TagStarted(choice);
  written = !entry;
  return entry;
}

void TExpander::StepRun(std::size_t frame) {
  TFrame& f = frames_[frame];
  const TOp& action = grammar_.Ops[static_cast<std::size_t>(f.Op)];
  if (f.Next == 0) {
    f.Next = 1;
    return PushFrame(RuleFrame(-1, -1, std::get<TRunOp>(action).Rule));
  }
  out_.resize(f.Start);
  frames_.pop_back();
  if (listener_) listener_->ActionEnded(action);
}

void TExpander::StepPush(std::size_t frame) {
  TFrame& f = frames_[frame];
  const auto& push = std::get<TPushOp>(grammar_.Ops[static_cast<std::size_t>(f.Op)]);
  if (f.Next >= push.RuleCount) {
    const TFrame done = f;
    FinishPush(done.Op, static_cast<std::size_t>(done.Rule), done.Start);
    return frames_.pop_back();
  }
  // The values are expanded one after another at the end of the output;
  // bounds_ keeps where each begins (Rule holds where this push's start).
  if (f.Next == 0) f.Rule = static_cast<int>(bounds_.size());
  bounds_.push_back(out_.size());
  const int rule = push.FirstRule + f.Next++;
  // An empty value ([x:] clears x) needs no frame.
  if (grammar_.Rules[static_cast<std::size_t>(rule)].OpCount == 0) return;
  PushFrame(RuleFrame(-1, -1, rule));
}

// The values, at the end of the output from `start` on (bounds_ from
// `first` on says where each begins), become the symbol's top set.
void TExpander::FinishPush(int op, std::size_t first, std::size_t start) {
  const TOp& action = grammar_.Ops[static_cast<std::size_t>(op)];
  const auto& push = std::get<TPushOp>(action);
  const auto count = static_cast<std::size_t>(push.RuleCount);
  const std::size_t* const bounds = bounds_.data() + first;
  const auto value = [&](std::size_t k) {
    const std::size_t end = k + 1 < count ? bounds[k + 1] : out_.size();
    return std::string_view(out_.data() + bounds[k], end - bounds[k]);
  };
  std::size_t bytes = sizeof(TRuleSet) + 16 + count * sizeof(std::string);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view text = value(k);
    if (pushesChecked_ && HoldsRuleCharacter(text))
      throw TExpansionError("the text '" + Shortened(text) + "' set by an action for '" +
                            Shortened(grammar_.Name(push.Symbol)) +
                            "' holds one of # [ ] \\, which would be read as a rule again, in " + Place());
    bytes += HeapBytes(text.size());
  }
  TSymbolState& state = states_[static_cast<std::size_t>(push.Symbol)];
  state.Exists = true;
  if (!state.EverPopped && state.Depth != 0 && state.Stack[state.Depth - 1].Pushed) {
    // The set below can never show again: this one takes its place, and its
    // texts' blocks where they are large enough.
    TRuleSet& set = state.Stack[state.Depth - 1];
    Charge(bytes > set.Bytes ? bytes - set.Bytes : 0);
    if (set.Texts.size() != count) set.Texts.resize(count);
    std::size_t held = sizeof(TRuleSet) + 16 + set.Texts.capacity() * sizeof(std::string);
    for (std::size_t k = 0; k < count; ++k) held += HeapBytes(set.Texts[k].assign(value(k)).capacity());
    stateBytes_ = stateBytes_ - set.Bytes + held;
    set.Bytes = held;
  } else {
    Charge(bytes);
    TRuleSet& set = TakeSet(state, count);
    for (std::size_t k = 0; k < count; ++k) AssignExactly(set.Texts[k], value(k));
    set.Bytes = bytes;
    stateBytes_ += bytes;
  }
  ShowTop(push.Symbol);
  out_.resize(start);
  bounds_.resize(first);
  if (listener_) {
    listener_->Pushed(push.Symbol, state.Stack[state.Depth - 1].Texts);
    listener_->ActionEnded(action);
  }
}

// A set on top of the symbol's stack, of `count` empty texts: a spare when
// there is one, whose blocks are kept where a new set's would be as large,
// so that a set in use holds exactly what is counted for it.
TExpander::TRuleSet& TExpander::TakeSet(TSymbolState& state, std::size_t count) {
  if (state.Depth != state.Stack.size()) {
    // The common case first: a spare of as many texts.
    TRuleSet& spare = state.Stack[state.Depth];
    if (spare.Texts.size() == count && spare.Texts.capacity() == count) {
      spareBytes_ -= spare.Bytes;
      ++state.Depth;
      spare.Pushed = true;
      return spare;
    }
  }
  if (state.Depth == state.Stack.size())
    state.Stack.emplace_back();
  else
    spareBytes_ -= state.Stack[state.Depth].Bytes;
  TRuleSet& set = state.Stack[state.Depth++];
  if (set.Texts.capacity() != count) {
    std::vector<std::string> texts;
    texts.reserve(count);
    set.Texts.swap(texts);
  }
  set.Texts.resize(count);
  set.Pushed = true;
  return set;
}

// The top set goes; without a listener its blocks stay, as a spare for the
// symbol's next push (a listener counts the sets in use alone).
void TExpander::Pop(int symbol) {
  TSymbolState& state = states_[static_cast<std::size_t>(symbol)];
  if (state.Depth == 0) return;
  TRuleSet& top = state.Stack[--state.Depth];
  const std::size_t bytes = top.Pushed ? top.Bytes : 0;
  stateBytes_ -= bytes;
  if (listener_) {
    state.Stack.resize(state.Depth);
    ShowTop(symbol);
    return listener_->Popped(symbol);
  }
  ShowTop(symbol);
  top.Bytes = bytes;
  spareBytes_ += bytes;
  if (!state.Listed) {
    state.Listed = true;
    state.NextOwner = firstOwner_;
    firstOwner_ = symbol;
  }
}

// Where the symbol's draw looks: its own rules on top, a pushed set, or
// neither (no rules at all).
void TExpander::ShowTop(int symbol) {
  const TSymbolState& state = states_[static_cast<std::size_t>(symbol)];
  const TRuleSet* top = state.Depth != 0 ? &state.Stack[state.Depth - 1] : nullptr;
  TOwnRules& own = own_[static_cast<std::size_t>(symbol)];
  own.Top = !top ? &NoTexts : top->Pushed ? &top->Texts : nullptr;
}

// Every spare's blocks go back, before a budget would run out for them.
void TExpander::ReleaseSpares() {
  for (int symbol = firstOwner_; symbol >= 0;) {
    TSymbolState& state = states_[static_cast<std::size_t>(symbol)];
    state.Stack.resize(state.Depth);
    state.Listed = false;
    symbol = state.NextOwner;
  }
  firstOwner_ = -1;
  spareBytes_ = 0;
}

void TExpander::GrowOutput(std::size_t more) { Charge(Growth(out_.capacity(), out_.size() + more)); }

// Each modifier works on the tag's text at the end of the output; its cost
// is known before it allocates.
void TExpander::ApplyModifiers(const TTagOp& tag, std::size_t start) {
  for (const TModifier& modifier : grammar_.ModifiersOf(tag))
    if (!ApplyQuickly(modifier, start)) ApplyModifier(modifier, start);
}

// The common case in short: a modifier that changes the text where it
// stands by a few bytes (capitalize of an ASCII letter, capitalizeAll, s,
// ed, a), every block already large enough for it and the work within the
// budget, with nobody to tell. Then ApplyModifier would charge nothing and
// grow nothing, and its checks could not stop it: the same text and work,
// without them. Returns false, nothing done, for any other case.
bool TExpander::ApplyQuickly(const TModifier& modifier, std::size_t start) {
  const TModifierKind kind = modifier.Kind;
  if (kind == TModifierKind::FirstS || kind == TModifierKind::Replace || kind == TModifierKind::Unknown || listener_)
    return false;
  const std::size_t size = out_.size() - start;
  const std::size_t result = size + MostBytesAdded(kind);  // ModifiedSize, for these kinds
  const std::uint64_t work = 1 + (size + result) / ModifierBytesPerWork;
  if (work > budgets_.Work - std::min(work_, budgets_.Work) || result > tagText_.capacity() ||
      result > scratch_.capacity() || start + result > out_.capacity())
    return false;
  if (kind == TModifierKind::A) {
    // The copy swaps its two working blocks; only their sizes matter.
    out_.insert(start, ArticleFor(std::string_view(out_).substr(start)));
    if (tagText_.capacity() != scratch_.capacity()) tagText_.swap(scratch_);
  } else if (!ApplyModifierAtEnd(modifier, out_, start)) {
    return false;  // a first letter outside ASCII: the full path, from the start
  }
  work_ += work;
  return true;
}

// One modifier, its result's size and work known before it allocates.
void TExpander::ApplyModifier(const TModifier& modifier, std::size_t start) {
  const std::string_view text = std::string_view(out_).substr(start);
  const std::size_t result = ModifiedSize(modifier, text, budgets_.MemoryBytes);
  const std::size_t scanned = modifier.Kind == TModifierKind::Replace ? text.size() * modifier.From.size() : 0;
  Spend(1 + (text.size() + scanned + result) / ModifierBytesPerWork);
  Charge(Growth(tagText_.capacity(), result) + Growth(scratch_.capacity(), result) +
         Growth(out_.capacity(), start + result));
  const std::size_t size = text.size();
  // Done where the text stands, the working blocks grown as the copy would
  // have made them grow (reserve grows a block as an append does), so that
  // the memory counted and the budget's verdicts stay what they were.
  const auto reserve = [](std::string& block, std::size_t bytes) {
    if (bytes > block.capacity()) block.reserve(bytes);
  };
  if (modifier.Kind == TModifierKind::A) {
    // The copy would have taken the text, the article and the text been
    // put together in the scratch block, and the two blocks swapped.
    const std::string_view article = ArticleFor(text);
    reserve(tagText_, size);
    reserve(scratch_, article.size() + size);
    tagText_.swap(scratch_);
    out_.insert(start, article);
    if (listener_) listener_->ModifierApplied(modifier, std::string_view(out_).substr(start));
    return;
  }
  if (ApplyModifierAtEnd(modifier, out_, start)) {
    reserve(tagText_, size);
    reserve(tagText_, out_.size() - start);
    if (listener_) listener_->ModifierApplied(modifier, std::string_view(out_).substr(start));
    return;
  }
  tagText_.assign(text);
  grammar::ApplyModifier(modifier, tagText_, scratch_);
  out_.resize(start);
  out_.append(tagText_);
  if (listener_) listener_->ModifierApplied(modifier, tagText_);
}

void TExpander::SpentAll() const {
  Stop("the work budget of " + std::to_string(budgets_.Work) + " steps (--max-work)");
}

void TExpander::ChargeMore(std::size_t bytes) {
  const auto fits = [&] { return bytes <= budgets_.MemoryBytes && HeldBytes() <= budgets_.MemoryBytes - bytes; };
  if (fits()) return;
  // The spares go first: without them, the budget stops where the sets in
  // use alone would make it stop.
  if (firstOwner_ >= 0) {
    ReleaseSpares();
    if (fits()) return;
  }
  Stop("the memory budget of " + MemoryText(budgets_.MemoryBytes) + " (--max-memory)");
}

std::size_t TExpander::HeldBytes() const {
  return grammar_.Bytes + stateBytes_ + spareBytes_ + HeapBytes(out_.capacity()) + HeapBytes(tagText_.capacity()) +
         HeapBytes(scratch_.capacity()) + frames_.capacity() * sizeof(TFrame) +
         openTags_.capacity() * sizeof(TOpenTag) + bounds_.capacity() * sizeof(std::size_t) +
         (listener_ ? listener_->HeldBytes() : 0);
}

// The innermost symbol's rule being expanded, as "symbol 'S', rule N".
std::string TExpander::Place() const {
  const TOpenTag* open = openTags_.empty() ? nullptr : &openTags_.back();
  for (std::size_t i = frames_.size(); i-- > 0;) {
    // A plain tag kept by depth is inside the frames below its depth only.
    if (open && open->Depth > i) return PlaceOf(open->Symbol, open->Rule);
    const TFrame& frame = frames_[i];
    if (frame.Symbol < 0 || (frame.Rule < 0 && i != 0)) continue;
    return PlaceOf(frame.Symbol, frame.Rule);
  }
  return open ? PlaceOf(open->Symbol, open->Rule) : "the start";
}

std::string TExpander::PlaceOf(int symbol, int rule) const {
  const std::span<const int> rules = grammar_.OwnRules(symbol);
  std::string place = "symbol '" + Shortened(grammar_.Name(symbol)) + "'";
  const auto found = std::find(rules.begin(), rules.end(), rule);
  if (rule >= 0 && found != rules.end()) place += ", rule " + std::to_string(found - rules.begin() + 1);
  return place;
}

// Calls visit(symbol, count) along the chain of symbols being expanded,
// outermost first: tags with a frame and a rule chosen, plain tags by their
// rule's frame or kept by depth (`count` times the same).
template <typename TVisit>
void TExpander::VisitChain(TVisit&& visit) const {
  std::size_t open = 0;
  for (std::size_t i = 0; i <= frames_.size(); ++i) {
    for (; open < openTags_.size() && openTags_[open].Depth <= i; ++open)
      visit(openTags_[open].Symbol, std::size_t{openTags_[open].Count});
    if (i == frames_.size()) break;
    const TFrame& frame = frames_[i];
    if ((frame.Kind == TFrameKind::Tag && frame.Rule >= 0) || (frame.Kind == TFrameKind::Rule && frame.Op >= 0))
      visit(frame.Symbol, std::size_t{1});
  }
}

// The chain can be millions of symbols deep: it is walked, never copied.
void TExpander::Stop(const std::string& limit) const {
  std::size_t depth = 0;
  int last = -1;
  VisitChain([&](int symbol, std::size_t count) {
    depth += count;
    last = symbol;
  });
  // Deep, and the innermost symbol is one it came through: the loop from
  // there to here is what to fix.
  constexpr std::size_t Never = static_cast<std::size_t>(-1);
  std::size_t again = Never;
  if (depth > RecursionDepth) {
    std::size_t at = 0;
    VisitChain([&](int symbol, std::size_t count) {
      if (symbol == last && at + 1 < depth) again = std::min(at + count, depth - 1) - 1;
      at += count;
    });
  }
  if (again == Never) throw TExpansionError(limit + " ran out in " + Place());
  std::string loop;
  std::size_t at = 0;
  VisitChain([&](int symbol, std::size_t count) {
    for (std::size_t k = std::max(at, again); k < at + count && loop.size() < 400; ++k)
      loop += (loop.empty() ? "" : " > ") + Shortened(grammar_.Name(symbol));
    at += count;
  });
  throw TExpansionError("endless recursion: the loop " + loop + " repeats, " + std::to_string(depth) +
                        " symbols deep, until " + limit + " ran out, in " + Place());
}

}  // namespace rhymell::grammar
