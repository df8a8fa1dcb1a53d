// A grammar under construction: its names indexed as they come, its tables
// sized once from the file and filled as the rules are compiled, every byte
// counted against the memory budget. The loader and the rule scanner build
// through it; nothing else does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// A grammar under construction: its symbols by name, and the rules and ops
// appended as they are compiled.
class TGrammarBuilder {
 public:
  // Building stops with a TGrammarError once the grammar, with the `held`
  // bytes beside it, would take more than `memoryBudget` bytes.
  explicit TGrammarBuilder(std::size_t memoryBudget, std::size_t held = 0) : budget_(memoryBudget), held_(held) {}

  // At most how much a grammar will hold, from its file, so that each table
  // is allocated once instead of grown (and copied) step by step.
  struct TSizes {
    std::size_t Symbols = 0;
    std::size_t Rules = 0;
    std::size_t Ops = 0;
    std::size_t SymbolRules = 0;
    std::size_t TextBytes = 0;
  };
  // Allocates the tables for `sizes`, or throws TGrammarError when they would
  // take more than the memory budget: a file that cannot fit is refused
  // before any of it is built.
  void Reserve(const TSizes& sizes);

  TGrammar& Grammar() { return grammar_; }
  const TGrammar& Grammar() const { return grammar_; }
  // The symbol's index, added (neither defined nor pushed) when it is new.
  int Symbol(std::string_view name);
  TTextRange AddText(std::string_view text);
  int AddOp(const TOp& op);
  // Adds the ops as one rule, and empties `ops`.
  int AddRule(std::vector<TOp>& ops);
  int AddModifier(TModifier modifier);
  // The symbol's own rules, in place of any it had (a repeated name).
  void SetSymbolRules(int symbol, const std::vector<int>& rules);
  // Text the reference reads its own way: the first message of each kind
  // is kept, with how many more there were.
  enum class TWarning : std::uint8_t { UnclosedTag, StrayBracket, ModifierParameters, RepeatedName };
  void Warn(TWarning kind, TLoadWarning warning);
  TGrammar Finish();

 private:
  TRuleEntry EntryOf(int rule) const;
  void Grown();
  [[noreturn]] void OverBudget() const;
  template <typename TTable>
  void Fit(TTable& table);
  std::size_t Bytes() const;
  void Rehash();

  struct TSlot {
    std::uint32_t Hash = 0;  // the name's hash, compared before the name itself
    int Id = -1;             // the symbol; -1 for an empty slot
  };

  TGrammar grammar_;
  std::vector<TSlot> slots_;  // the symbols by the hash of their name
  std::size_t budget_;
  std::size_t held_;
  std::size_t modifierBytes_ = 0;  // the modifiers' own texts
  struct TWarnings {
    TLoadWarning First;
    bool Given = false;
    std::size_t More = 0;
  };
  TWarnings warnings_[4];
};

}  // namespace rhymell::grammar
