// A Tracery grammar compiled once into flat tables, so that an expansion
// only walks indices and copies text: no rule is parsed twice.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rhymell::grammar {

// The base English modifiers; Unknown is written back as "((.name))".
enum class TModifierKind : std::uint8_t { Capitalize, CapitalizeAll, S, A, Ed, FirstS, Replace, Unknown };

struct TModifier {
  TModifierKind Kind = TModifierKind::Unknown;
  std::string Name;  // as written, for Unknown
  std::string From;  // replace(From,To)
  std::string To;
};

// One piece of a compiled rule.
enum class TOpKind : std::uint8_t {
  Text,  // literal text: Text
  Tag,   // #[actions]symbol.modifiers#: Symbol, Actions (undone after), Modifiers
  Push,  // [symbol:rule,rule]: Symbol, Values (each a rule index)
  Pop,   // [symbol:POP]: Symbol
  Run,   // [rule]: a rule expanded for its actions, its text dropped: Values[0]
};

struct TOp {
  TOpKind Kind = TOpKind::Text;
  int Symbol = -1;
  std::string Text;
  std::vector<int> Values;   // rule indices (Push, Run)
  std::vector<int> Actions;  // op indices of a tag's actions (Push, Pop, Run)
  std::vector<TModifier> Modifiers;
};

// A compiled rule: a run of ops in TGrammar::Ops.
struct TRule {
  int FirstOp = 0;
  int OpCount = 0;
};

struct TSymbol {
  std::string Name;
  std::vector<int> Rules;  // the grammar's own rules (rule indices); empty when only actions set it
  bool Defined = false;    // a member of the grammar
  bool Pushed = false;     // the target of some action
};

struct TGrammar {
  std::vector<TSymbol> Symbols;
  std::vector<TRule> Rules;
  std::vector<TOp> Ops;  // a rule's ops are contiguous; tag actions follow elsewhere

  int FindSymbol(std::string_view name) const;
};

// Input that cannot be run; the message names the symbol, the rule and the
// character where it went wrong.
class TGrammarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rhymell::grammar
