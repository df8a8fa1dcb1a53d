// Compiles the rule texts of a grammar into typed ops: each rule is read
// once, front to back, and every '#' and '[' is matched where it is met.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grammar/Grammar.h"

namespace rhymell::grammar {

// A grammar under construction: its symbols by name, and the rules and ops
// appended as they are compiled.
class TGrammarBuilder {
 public:
  // Building stops with a TGrammarError once the grammar would take more
  // than `memoryBudget` bytes.
  explicit TGrammarBuilder(std::size_t memoryBudget) : budget_(memoryBudget) {}

  TGrammar& Grammar() { return grammar_; }
  // The symbol's index, added (neither defined nor pushed) when it is new.
  int Symbol(std::string_view name);
  int AddOp(TOp op);
  int AddRule(std::vector<TOp>& ops);
  // Adds a rule to the symbol's own rules.
  void AddSymbolRule(int symbol, int rule);
  TGrammar Finish();

 private:
  void Count(std::size_t heapBytes);
  std::size_t Bytes() const;

  TGrammar grammar_;
  std::unordered_map<std::string, int> ids_;
  std::size_t budget_;
  std::size_t heapBytes_ = 0;  // what the elements hold outside the tables
};

// Where a rule stands in the grammar, for messages.
struct TRulePlace {
  std::string_view Symbol;
  int Number = 1;  // from 1
};

// Compiles one rule text, returning its rule index. Throws TGrammarError
// that names the place and the character (from 1) for text this engine
// refuses (see docs/grammar.md).
int ScanRule(TGrammarBuilder& builder, std::string_view text, const TRulePlace& place);

}  // namespace rhymell::grammar
