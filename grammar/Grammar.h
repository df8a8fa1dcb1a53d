// A Tracery grammar compiled once into flat tables, so that an expansion
// only walks indices and copies text: no rule is parsed twice. The tables
// hold plain indices (texts and names are ranges of one string), so that a
// grammar costs a small multiple of its file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhymell::grammar {

// The base English modifiers; Unknown is written back as "((.name))".
enum class TModifierKind : std::uint8_t { Capitalize, CapitalizeAll, S, A, Ed, FirstS, Replace, Unknown };

// The one table of the modifiers' names: the loader reads them from it, and
// --check guesses and lists them from it.
struct TModifierName {
  std::string_view Name;
  TModifierKind Kind;
};
inline constexpr TModifierName ModifierNames[] = {{"capitalize", TModifierKind::Capitalize},
                                                  {"capitalizeAll", TModifierKind::CapitalizeAll},
                                                  {"s", TModifierKind::S},
                                                  {"a", TModifierKind::A},
                                                  {"ed", TModifierKind::Ed},
                                                  {"firstS", TModifierKind::FirstS},
                                                  {"replace", TModifierKind::Replace}};

struct TModifier {
  TModifierKind Kind = TModifierKind::Unknown;
  std::string Name;  // as written, for Unknown
  std::string From;  // replace(From,To)
  std::string To;
  int Character = 0;  // where its name starts in the rule text, from 1
};

// A range of TGrammar::Text, which is at most 4 GiB (the loader checks): 32
// bits each keep the tables of a grammar of many tiny rules small.
struct TTextRange {
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;
};

// The pieces of a compiled rule, one type each.

// Literal text, escapes already resolved.
struct TTextOp {
  TTextRange Text;
};

// [symbol:rule,rule]: each rule (RuleCount of them from FirstRule on)
// expanded now, the results put on top of the symbol's rules.
struct TPushOp {
  int Symbol = -1;
  int FirstRule = 0;
  int RuleCount = 0;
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

// #[actions]symbol.modifiers#: the actions (push, pop and run ops, from
// FirstAction on in TGrammar::Ops) are done before the symbol and its
// pushes undone after; the modifiers are in TGrammar::Modifiers.
struct TTagOp {
  int Symbol = -1;
  int FirstAction = 0;
  int ActionCount = 0;
  int FirstModifier = 0;
  int ModifierCount = 0;
  int Character = 0;  // of the opening '#', from 1
};

using TOp = std::variant<TTextOp, TTagOp, TPushOp, TPopOp, TRunOp>;

// A compiled rule: a run of ops in TGrammar::Ops.
struct TRule {
  int FirstOp = 0;
  int OpCount = 0;
};

// One of a symbol's own rules as a draw needs it: the entries of a symbol
// lie together (TSymbol::FirstRule on, as in SymbolRules), so that the rule
// drawn is one lookup, and a rule that is one text alone is written from
// its entry without reading its ops.
enum class TRuleShape : std::uint8_t { Ops, Text, Empty };
struct TRuleEntry {
  int Rule = -1;            // into TGrammar::Rules
  std::uint32_t First = 0;  // Text: the text's offset in TGrammar::Text; otherwise the first op
  std::uint32_t Count = 0;  // Text: the text's length; otherwise the ops' count
  TRuleShape Shape = TRuleShape::Ops;
};

struct TSymbol {
  TTextRange Name;
  int FirstRule = 0;  // the grammar's own rules: RuleCount entries of TGrammar::SymbolRules
  int RuleCount = 0;
  bool Defined = false;  // a member of the grammar
  bool Pushed = false;   // the target of some action
  int Order = -1;        // its place among the grammar's names in the file (-1: never a name there)
};

// A loader's warning: its message, and the place it names apart, so that a
// tool can sort and show it without reading the message again.
struct TLoadWarning {
  std::string Text;   // the whole message, its place first
  std::string What;   // the message after its place
  int Symbol = -1;    // the symbol it names
  int Rule = 0;       // from 1; 0 where it names no rule
  int Character = 0;  // from 1, in the rule's text; 0 where it names none
};

struct TGrammar {
  std::string Text;  // every literal text and symbol name
  std::vector<TSymbol> Symbols;
  std::vector<int> SymbolRules;           // rule indices, in ranges of TSymbol
  std::vector<TRuleEntry> SymbolEntries;  // the same rules as SymbolRules, index for index
  std::vector<TRule> Rules;
  std::vector<TOp> Ops;  // a rule's ops are contiguous, and so are a tag's actions
  std::vector<TModifier> Modifiers;
  std::size_t Bytes = 0;  // the memory all this takes, as counted against the budget
  // Text that the reference reads its own way, kept as it does: one message
  // for each kind, naming the first place (see docs/grammar.md).
  std::vector<TLoadWarning> Warnings;

  int FindSymbol(std::string_view name) const;
  std::string_view TextOf(TTextRange range) const { return std::string_view(Text).substr(range.Offset, range.Length); }
  std::string_view Name(int symbol) const { return TextOf(Symbols[static_cast<std::size_t>(symbol)].Name); }
  std::span<const int> OwnRules(int symbol) const {
    const TSymbol& s = Symbols[static_cast<std::size_t>(symbol)];
    return std::span<const int>(SymbolRules)
        .subspan(static_cast<std::size_t>(s.FirstRule), static_cast<std::size_t>(s.RuleCount));
  }
  std::span<const TRuleEntry> OwnEntries(int symbol) const {
    const TSymbol& s = Symbols[static_cast<std::size_t>(symbol)];
    return std::span<const TRuleEntry>(SymbolEntries)
        .subspan(static_cast<std::size_t>(s.FirstRule), static_cast<std::size_t>(s.RuleCount));
  }
  std::span<const TModifier> ModifiersOf(const TTagOp& tag) const {
    return std::span<const TModifier>(Modifiers).subspan(static_cast<std::size_t>(tag.FirstModifier),
                                                         static_cast<std::size_t>(tag.ModifierCount));
  }
};

// Input that cannot be run; the message names the symbol, the rule and the
// character where it went wrong.
class TGrammarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "symbol 'story', rule 2, character 7": where a message stands, the rule
// and the character (from 1) left out when 0; the one way every message of
// the loader and of --check places itself.
std::string PlaceText(const TGrammar& grammar, int symbol, int rule = 0, int character = 0);

}  // namespace rhymell::grammar
