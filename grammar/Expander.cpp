#include "grammar/Expander.h"

#include <algorithm>
#include <variant>

#include "grammar/Modifiers.h"

namespace rhymell::grammar {

namespace {
// Pushed texts are used as plain text; these would make the reference parse
// them again, with results of its own.
constexpr std::string_view RuleCharacters = "#[]\\";
}  // namespace

TExpander::TExpander(const TGrammar& grammar, TPoemRandom& random, TExpansionLimits limits)
    : grammar_(grammar),
      random_(random),
      limits_(limits),
      states_(grammar.Symbols.size()),
      // A buffer per level, made once: references to them stay valid.
      buffers_(2 * static_cast<std::size_t>(limits.MaxDepth) + 8) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (!grammar.Symbols[i].Defined) continue;
    states_[i].Exists = true;
    states_[i].Stack.emplace_back();
  }
}

void TExpander::Expand(int symbol, std::string& out) {
  textBytes_ = 0;
  steps_ = 0;
  nesting_ = 0;
  chain_.clear();
  out.clear();
  ExpandSymbol(symbol, out, 0);
}

std::string& TExpander::Buffer(int depth) {
  // Each level of nesting takes at most two buffer levels.
  std::string& buffer = buffers_[static_cast<std::size_t>(depth)];
  buffer.clear();
  return buffer;
}

void TExpander::Grew(std::size_t bytes) {
  textBytes_ += bytes;
  if (textBytes_ > limits_.MaxTextBytes)
    throw TExpansionError("the expansion grew past " + std::to_string(limits_.MaxTextBytes >> 20) +
                          " MiB of text; the grammar grows without bound");
}

void TExpander::ExpandRule(int rule, std::string& out, int depth) {
  const TRule& r = grammar_.Rules[static_cast<std::size_t>(rule)];
  for (int i = 0; i < r.OpCount; ++i) {
    const TOp& op = grammar_.Ops[static_cast<std::size_t>(r.FirstOp + i)];
    if (const auto* text = std::get_if<TTextOp>(&op)) {
      Grew(text->Text.size());
      out.append(text->Text);
    } else if (const auto* tag = std::get_if<TTagOp>(&op)) {
      ExpandTag(*tag, out, depth);
    } else {
      RunAction(op, depth);
    }
  }
}

void TExpander::ExpandTag(const TTagOp& tag, std::string& out, int depth) {
  for (const int action : tag.Actions) RunAction(grammar_.Ops[static_cast<std::size_t>(action)], depth);
  if (tag.Modifiers.empty()) {
    ExpandSymbol(tag.Symbol, out, depth + 1);
  } else {
    std::string& text = Buffer(depth + 1);
    ExpandSymbol(tag.Symbol, text, depth + 2);
    for (const TModifier& modifier : tag.Modifiers) ApplyModifier(modifier, text, scratch_);
    Grew(text.size());
    out.append(text);
  }
  // A tag's pushes last for the tag only; its POPs are not undone.
  for (const int action : tag.Actions) {
    if (const auto* push = std::get_if<TPushOp>(&grammar_.Ops[static_cast<std::size_t>(action)])) Pop(push->Symbol);
  }
}

void TExpander::ExpandSymbol(int symbol, std::string& out, int depth) {
  if (++steps_ > limits_.MaxSteps)
    throw TExpansionError("the expansion took more than " + std::to_string(limits_.MaxSteps) +
                          " steps; the grammar grows without bound");
  TSymbolState& state = states_[static_cast<std::size_t>(symbol)];
  if (state.Stack.empty()) return Missing(symbol, out);
  const TRuleSet& set = state.Stack.back();
  if (set.Pushed) {
    const std::size_t index = static_cast<std::size_t>(random_.DrawIndex(static_cast<int>(set.Texts.size())));
    Grew(set.Texts[index].size());
    out.append(set.Texts[index]);
    return;
  }
  const auto& rules = grammar_.Symbols[static_cast<std::size_t>(symbol)].Rules;
  const auto index = static_cast<std::size_t>(random_.DrawIndex(static_cast<int>(rules.size())));
  if (index >= rules.size()) return;  // no rules at all: the draw is made, the text is empty
  chain_.push_back(symbol);
  if (++nesting_ > limits_.MaxDepth) TooDeep();
  ExpandRule(rules[index], out, depth);
  --nesting_;
  chain_.pop_back();
}

void TExpander::RunAction(const TOp& action, int depth) {
  if (const auto* pop = std::get_if<TPopOp>(&action)) {
    if (!states_[static_cast<std::size_t>(pop->Symbol)].Exists)
      throw TExpansionError("[" + grammar_.Symbols[static_cast<std::size_t>(pop->Symbol)].Name +
                            ":POP] on a symbol that was never set");
    return Pop(pop->Symbol);
  }
  if (++nesting_ > limits_.MaxDepth) TooDeep();
  RunExpandingAction(action, depth);
  --nesting_;
}

void TExpander::RunExpandingAction(const TOp& action, int depth) {
  if (const auto* run = std::get_if<TRunOp>(&action)) return ExpandRule(run->Rule, Buffer(depth + 1), depth + 1);
  const auto& push = std::get<TPushOp>(action);
  std::vector<std::string> texts;
  if (!spareTexts_.empty()) {
    texts = std::move(spareTexts_.back());
    spareTexts_.pop_back();
  }
  texts.resize(push.Rules.size());
  for (std::size_t i = 0; i < push.Rules.size(); ++i) {
    texts[i].clear();
    ExpandRule(push.Rules[i], texts[i], depth + 1);
    if (texts[i].find_first_of(RuleCharacters) != std::string::npos)
      throw TExpansionError("the text " + texts[i] + " set by an action for '" +
                            grammar_.Symbols[static_cast<std::size_t>(push.Symbol)].Name +
                            "' holds one of # [ ] \\, which would be read as a rule again");
    stateBytes_ += texts[i].size();
  }
  if (stateBytes_ > limits_.MaxStateBytes)
    throw TExpansionError("the actions hold more than " + std::to_string(limits_.MaxStateBytes >> 20) +
                          " MiB of text; the grammar grows without bound");
  TSymbolState& state = states_[static_cast<std::size_t>(push.Symbol)];
  state.Exists = true;
  state.Stack.push_back(TRuleSet{true, std::move(texts)});
}

void TExpander::Pop(int symbol) {
  auto& stack = states_[static_cast<std::size_t>(symbol)].Stack;
  if (stack.empty()) return;
  if (stack.back().Pushed) {
    for (const auto& text : stack.back().Texts) stateBytes_ -= text.size();
    spareTexts_.push_back(std::move(stack.back().Texts));
  }
  stack.pop_back();
}

void TExpander::Missing(int symbol, std::string& out) {
  const std::string& name = grammar_.Symbols[static_cast<std::size_t>(symbol)].Name;
  if (strict_) throw TExpansionError("the symbol '" + name + "' has no rules here (--strict)");
  TSymbolState& state = states_[static_cast<std::size_t>(symbol)];
  if (!state.Warned && onMissing_) onMissing_(name);
  state.Warned = true;
  Grew(name.size() + 4);
  out.append("((").append(name).append("))");
}

void TExpander::TooDeep() const {
  // The chain is long; its repeating tail is what to fix.
  std::string text;
  const std::size_t shown = std::min<std::size_t>(chain_.size(), 8);
  for (std::size_t i = chain_.size() - shown; i < chain_.size(); ++i) {
    if (!text.empty()) text += " > ";
    text += grammar_.Symbols[static_cast<std::size_t>(chain_[i])].Name;
  }
  std::string head;
  for (std::size_t i = 0; i < std::min<std::size_t>(chain_.size() - shown, 3); ++i)
    head += grammar_.Symbols[static_cast<std::size_t>(chain_[i])].Name + " > ";
  throw TExpansionError("endless recursion: the symbols nest deeper than " + std::to_string(limits_.MaxDepth) + ": " +
                        head + (chain_.size() > shown + 3 ? "... > " : "") + text);
}

}  // namespace rhymell::grammar
