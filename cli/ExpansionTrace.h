// rhymell-cli --grammar --trace: each expansion as its derivation tree, drawn
// from the expander's own calls while it runs, so that the trace makes the
// same choices as the plain run (docs/grammar.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Budgets.h"
#include "grammar/ExpansionListener.h"
#include "grammar/Grammar.h"

namespace rhymell::cli {

// The tree of one expansion. A tag's text is its children's texts joined,
// then its modifiers applied; an action's children make its values and
// never reach the expansion.
class TExpansionTrace : public grammar::TExpansionListener {
 public:
  // A trace holds at most this many nodes, and this many bytes of text, an
  // expansion (each tag keeps its own text, so a deep one keeps much); past
  // either the expansion stops (with a TExpansionError) rather than fill the
  // memory. Below those, the nodes, their texts and the tree as written
  // count against `memoryBudget` together with the grammar and what the
  // expander holds: one budget for the whole traced run.
  static constexpr std::size_t MaxNodes = 250'000;
  static constexpr std::size_t MaxTextBytes = 64u << 20;

  // `heldInAll` tells what the whole expansion holds, this trace included
  // (TExpander::MemoryHeld): the trace and the expander share one budget.
  TExpansionTrace(const grammar::TGrammar& grammar, std::size_t memoryBudget, std::function<std::size_t()> heldInAll);

  void Clear();
  // The tree as one JSON object, and as indented lines (each ending in a line break).
  std::string Json() const;
  std::string Text() const;
  // The tree as one DOT subgraph (a cluster) of the expansion numbered
  // `expansion` (from 1), whose text is `text`; cli/TraceDot.cpp.
  std::string Dot(int expansion, std::string_view text) const;

  void TagStarted(const grammar::TTagChoice& choice) override;
  void TextWritten(std::string_view text) override;
  void ModifierApplied(const grammar::TModifier& modifier, std::string_view result) override;
  void TagEnded(int symbol, std::string_view text) override;
  void ActionStarted(const grammar::TOp& action) override;
  void ActionEnded(const grammar::TOp& action) override;
  void Pushed(int symbol, const std::vector<std::string>& values) override;
  void Popped(int symbol) override;
  std::size_t HeldBytes() const override { return held_; }

 private:
  enum class TKind : std::uint8_t { Text, Tag, Action };
  enum class TChoice : std::uint8_t { Pending, Rule, Pushed, None };
  struct TNode {
    TKind Kind = TKind::Text;
    TChoice Choice = TChoice::Pending;  // Tag: what was chosen (Pending until its actions are done)
    int Symbol = -1;                    // Tag: its symbol
    int Index = -1;                     // Tag: the index drawn
    int Rule = -1;                      // Tag: the grammar rule chosen
    const grammar::TOp* Op = nullptr;   // Action
    bool Popped = false;                // Action: a POP that removed a set
    std::string Text;                   // Text; Tag: its text when done
    std::vector<std::pair<const grammar::TModifier*, std::string>> Modifiers;
    std::vector<std::string> Values;    // Action: what a push set
    std::vector<std::size_t> Actions;   // Tag: its own actions
    std::vector<std::size_t> Children;  // texts, tags and bare actions, in order
  };

  std::size_t Add(TNode node);
  void Keep(std::size_t bytes);
  void Charge(std::size_t bytes) const;
  using TSteps = std::vector<std::function<void()>>;
  void RunSteps(TSteps& steps, const std::string& out) const;
  TNode& Top() { return nodes_[open_.back()]; }

  const grammar::TGrammar& grammar_;
  std::vector<int> tagOfAction_;  // for each op: the tag whose action it is, or -1
  std::vector<TNode> nodes_;      // nodes_[0] is the start symbol's tag
  std::vector<std::size_t> open_;
  std::size_t textBytes_ = 0;
  std::size_t budget_;
  std::function<std::size_t()> heldInAll_;
  mutable std::size_t held_ = 0;  // the nodes, their texts, the tree being written
};

}  // namespace rhymell::cli
