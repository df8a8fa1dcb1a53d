#include "grammar/GrammarBuilder.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "grammar/Budgets.h"

namespace rhymell::grammar {

int TGrammarBuilder::Symbol(std::string_view name) {
  if (slots_.empty()) slots_.assign(64, TSlot{});
  const std::size_t hash = std::hash<std::string_view>{}(name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  for (; slots_[slot].Id >= 0; slot = (slot + 1) & mask)
    if (slots_[slot].Hash == static_cast<std::uint32_t>(hash) && grammar_.Name(slots_[slot].Id) == name)
      return slots_[slot].Id;
  const int id = static_cast<int>(grammar_.Symbols.size());
  grammar_.Symbols.push_back(TSymbol{AddText(name)});
  slots_[slot] = TSlot{static_cast<std::uint32_t>(hash), id};
  if (grammar_.Symbols.size() * 2 > slots_.size()) Rehash();
  Grown();
  return id;
}

void TGrammarBuilder::Rehash() {
  std::vector<TSlot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  // The kept 32 bits of each hash place it in any table of up to 2^32 slots:
  // no name is read (nor hashed) again.
  for (const TSlot& entry : old) {
    if (entry.Id < 0) continue;
    std::size_t slot = entry.Hash & mask;
    while (slots_[slot].Id >= 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

void TGrammarBuilder::Reserve(const TSizes& sizes) {
  // The index of names stays at most half full, so that a miss ends soon.
  std::size_t slots = 64;
  while (slots < 2 * sizes.Symbols + 2) slots *= 2;
  const std::size_t bytes = HeapBytes(sizes.TextBytes) + sizes.Symbols * sizeof(TSymbol) +
                            sizes.SymbolRules * (sizeof(int) + sizeof(TRuleEntry)) + sizes.Rules * sizeof(TRule) +
                            sizes.Ops * sizeof(TOp) + slots * sizeof(TSlot);
  if (bytes > budget_ || held_ > budget_ - bytes) OverBudget();
  grammar_.Text.reserve(sizes.TextBytes);
  grammar_.Symbols.reserve(sizes.Symbols);
  grammar_.SymbolRules.reserve(sizes.SymbolRules);
  grammar_.SymbolEntries.reserve(sizes.SymbolRules);
  grammar_.Rules.reserve(sizes.Rules);
  grammar_.Ops.reserve(sizes.Ops);
  slots_.assign(slots, TSlot{});
}

TTextRange TGrammarBuilder::AddText(std::string_view text) {
  if (text.size() > UINT32_MAX - grammar_.Text.size())
    throw TGrammarError("the grammar's names and texts take more than 4 GiB");
  const TTextRange range{static_cast<std::uint32_t>(grammar_.Text.size()), static_cast<std::uint32_t>(text.size())};
  grammar_.Text.append(text);
  return range;
}

int TGrammarBuilder::AddOp(const TOp& op) {
  grammar_.Ops.push_back(op);
  return static_cast<int>(grammar_.Ops.size()) - 1;
}

int TGrammarBuilder::AddRule(std::vector<TOp>& ops) {
  grammar_.Rules.push_back(TRule{static_cast<int>(grammar_.Ops.size()), static_cast<int>(ops.size())});
  grammar_.Ops.insert(grammar_.Ops.end(), ops.begin(), ops.end());
  ops.clear();
  Grown();
  return static_cast<int>(grammar_.Rules.size()) - 1;
}

int TGrammarBuilder::AddModifier(TModifier modifier) {
  modifierBytes_ +=
      HeapBytes(modifier.Name.capacity()) + HeapBytes(modifier.From.capacity()) + HeapBytes(modifier.To.capacity());
  grammar_.Modifiers.push_back(std::move(modifier));
  return static_cast<int>(grammar_.Modifiers.size()) - 1;
}

void TGrammarBuilder::SetSymbolRules(int symbol, const std::vector<int>& rules) {
  TSymbol& s = grammar_.Symbols[static_cast<std::size_t>(symbol)];
  s.FirstRule = static_cast<int>(grammar_.SymbolRules.size());
  s.RuleCount = static_cast<int>(rules.size());
  grammar_.SymbolRules.insert(grammar_.SymbolRules.end(), rules.begin(), rules.end());
  for (const int rule : rules) grammar_.SymbolEntries.push_back(EntryOf(rule));
  Grown();
}

TRuleEntry TGrammarBuilder::EntryOf(int rule) const {
  const TRule& r = grammar_.Rules[static_cast<std::size_t>(rule)];
  TRuleEntry entry{rule, static_cast<std::uint32_t>(r.FirstOp), static_cast<std::uint32_t>(r.OpCount),
                   r.OpCount == 0 ? TRuleShape::Empty : TRuleShape::Ops};
  if (r.OpCount == 1)
    if (const auto* text = std::get_if<TTextOp>(&grammar_.Ops[static_cast<std::size_t>(r.FirstOp)]))
      entry = TRuleEntry{rule, text->Text.Offset, text->Text.Length, TRuleShape::Text};
  return entry;
}

void TGrammarBuilder::Grown() {
  if (Bytes() + held_ > budget_) OverBudget();
}

void TGrammarBuilder::OverBudget() const {
  throw TGrammarError("the grammar takes more than the memory budget of " + MemoryText(budget_) + " (--max-memory)");
}

// The tables as allocated (their capacity), with the modifiers' own texts.
std::size_t TGrammarBuilder::Bytes() const {
  const std::size_t modifiers = grammar_.Modifiers.capacity() * sizeof(TModifier) + modifierBytes_;
  return HeapBytes(grammar_.Text.capacity()) + grammar_.Symbols.capacity() * sizeof(TSymbol) +
         grammar_.SymbolRules.capacity() * sizeof(int) + grammar_.SymbolEntries.capacity() * sizeof(TRuleEntry) +
         grammar_.Rules.capacity() * sizeof(TRule) + grammar_.Ops.capacity() * sizeof(TOp) + modifiers +
         slots_.capacity() * sizeof(TSlot);
}

void TGrammarBuilder::Warn(TWarning kind, TLoadWarning warning) {
  TWarnings& warnings = warnings_[static_cast<std::size_t>(kind)];
  if (!warnings.Given) {
    warnings.First = std::move(warning);
    warnings.Given = true;
  } else {
    ++warnings.More;
  }
}

TGrammar TGrammarBuilder::Finish() {
  for (const TWarnings& warnings : warnings_) {
    if (!warnings.Given) continue;
    grammar_.Warnings.push_back(warnings.First);
    if (warnings.More > 0) {
      const std::string more = " (and " + std::to_string(warnings.More) + " more like it)";
      grammar_.Warnings.back().Text += more;
      grammar_.Warnings.back().What += more;
    }
  }
  // The index of names goes with the builder; the tables, sized from the
  // file before it was read, keep only what they hold.
  std::vector<TSlot>().swap(slots_);
  Fit(grammar_.Text);
  Fit(grammar_.Symbols);
  Fit(grammar_.SymbolRules);
  Fit(grammar_.SymbolEntries);
  Fit(grammar_.Rules);
  Fit(grammar_.Ops);
  grammar_.Bytes = Bytes();
  return std::move(grammar_);
}

// A table with much more room than it holds (a quarter) is copied into one of
// its size, if the copy fits in the budget beside everything else. Less is
// left: the room never written takes no memory, and a copy would double the
// table for a moment.
template <typename TTable>
void TGrammarBuilder::Fit(TTable& table) {
  const std::size_t elements = table.size();
  if (table.capacity() - elements <= elements / 4) return;
  if (Bytes() + held_ + (elements + 1) * sizeof(typename TTable::value_type) + 32 > budget_) return;
  table.shrink_to_fit();
}

}  // namespace rhymell::grammar
