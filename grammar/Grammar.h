// A Tracery grammar compiled once into flat tables, so that an expansion
// only walks indices and copies text: no rule is parsed twice.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhymell::grammar {

// The base English modifiers; Unknown is written back as "((.name))".
enum class TModifierKind : std::uint8_t { Capitalize, CapitalizeAll, S, A, Ed, FirstS, Replace, Unknown };

struct TModifier {
  TModifierKind Kind = TModifierKind::Unknown;
  std::string Name;  // as written, for Unknown
  std::string From;  // replace(From,To)
  std::string To;
  int Character = 0;  // where its name starts in the rule text, from 1
};

// The pieces of a compiled rule, one type each.

// Literal text, escapes already resolved.
struct TTextOp {
  std::string Text;
};

// [symbol:rule,rule]: each rule expanded now, the results put on top of the
// symbol's rules.
struct TPushOp {
  int Symbol = -1;
  std::vector<int> Rules;
  int Character = 0;  // of the '[', from 1
};

// [symbol:POP]
struct TPopOp {
  int Symbol = -1;
  int Character = 0;  // of the '[', from 1
};

// [rule]: a rule expanded for its actions, its text dropped.
struct TRunOp {
  int Rule = -1;
  int Character = 0;  // of the '[', from 1
};

// #[actions]symbol.modifiers#; Actions are indices into TGrammar::Ops of
// push, pop and run ops, done before the symbol; the pushes are undone after.
struct TTagOp {
  int Symbol = -1;
  std::vector<int> Actions;
  std::vector<TModifier> Modifiers;
  int Character = 0;  // of the opening '#', from 1
};

using TOp = std::variant<TTextOp, TTagOp, TPushOp, TPopOp, TRunOp>;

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
  int Order = -1;          // its place among the grammar's names in the file (-1: never a name there)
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
