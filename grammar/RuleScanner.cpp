#include "grammar/RuleScanner.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "grammar/Budgets.h"

namespace rhymell::grammar {

namespace {

constexpr std::size_t None = std::string_view::npos;

// The only modifier parameters this engine takes are literal texts: the
// reference reads replace's first one as a regular expression, and these
// characters would make it one.
constexpr std::string_view RegexCharacters = "\\^$.|?*+()[]{}";

// Reads one rule. The rule's own ops are gathered here and added to the
// grammar when the rule is whole; a tag's actions are added as they are met
// (the tag holds their indices).
//
//   rule:    (text | \c | tag | action)*
//   tag:     '#' action* name ('.' modifier)* '#'
//   action:  '[' (name ':' (inner (',' inner)* | 'POP') | inner) ']'
//   inner:   (text | tag without actions)*
class TScanner {
 public:
  TScanner(TGrammarBuilder& builder, std::string_view text, const TRulePlace& place)
      : builder_(builder), text_(text), place_(place) {}

  int Rule() {
    std::vector<TOp> ops;
    std::string plain;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\') {
        Escape(plain);
      } else if (c == '#' && PlainAfter(at_ + 1, true)) {
        Warn(TGrammarBuilder::TWarning::UnclosedTag, at_,
             "'#' opens a tag that is never closed; as in the reference, the '#' is dropped and the rest is "
             "plain text (write \\\\# in the JSON for a literal '#')");
        PlainRest(at_ + 1, plain);
      } else if (c == '#') {
        Flush(plain, ops);
        tagOpen_ = at_;
        ops.emplace_back(Tag(false, false));
        tagOpen_ = None;
      } else if (c == '[') {
        Flush(plain, ops);
        ops.push_back(Action());
      } else if (c == ']' && PlainAfter(at_ + 1, false)) {
        Warn(TGrammarBuilder::TWarning::StrayBracket, at_,
             "']' without a '[' before it; as in the reference, it and the rest are plain text "
             "(write \\\\] in the JSON for a literal ']')");
        plain.push_back(']');
        PlainRest(at_ + 1, plain);
      } else if (c == ']') {
        Fail(at_, "']' without a '[' before it");
      } else {
        plain.push_back(c);
        ++at_;
      }
    }
    Flush(plain, ops);
    return builder_.AddRule(ops);
  }

 private:
  void Flush(std::string& plain, std::vector<TOp>& ops) {
    if (plain.empty()) return;
    ops.emplace_back(TTextOp{builder_.AddText(plain)});
    plain.clear();
  }

  // Whether text_ from `from` on holds no '#', '[' (nor ']' with
  // `closing`) outside an escape. A long name is read once, a byte a step.
  bool PlainAfter(std::size_t from, bool closing) const {
    for (std::size_t i = from; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '\\')
        ++i;
      else if (c == '#' || c == '[' || (closing && c == ']'))
        return false;
    }
    return true;
  }

  // The rest of the rule from `from` on as plain text, escapes resolved.
  void PlainRest(std::size_t from, std::string& plain) {
    for (at_ = from; at_ < text_.size();) {
      if (text_[at_] == '\\') {
        Escape(plain);
      } else {
        plain.push_back(text_[at_]);
        ++at_;
      }
    }
  }

  void Warn(TGrammarBuilder::TWarning kind, std::size_t at, const std::string& what) {
    builder_.Warn(kind, TLoadWarning{Where(at) + what, what, place_.Symbol, place_.Number, CharacterAt(at)});
  }

  // "\c" is the character c (a whole UTF-8 sequence) itself.
  void Escape(std::string& plain) {
    if (at_ + 1 >= text_.size()) Fail(at_, "a backslash at the end of the rule escapes nothing");
    // The reference drops an escaped backslash when another escape follows it.
    if (escapedBackslash_)
      Fail(at_, "an escape after an escaped backslash (\\\\), which the reference implementation loses");
    escapedBackslash_ = text_[at_ + 1] == '\\';
    std::size_t next = at_ + 1;
    U8_FWD_1(text_.data(), next, text_.size());
    plain.append(text_, at_ + 1, next - at_ - 1);
    at_ = next;
  }

  // At the '#' that opens a tag; ends after the '#' that closes it. Inside
  // an action (`inAction`) a tag has no actions of its own, and once the
  // action's ':' is read (`pushRules`) a ',' would split its rules.
  TTagOp Tag(bool inAction, bool pushRules) {
    const std::size_t open = at_++;
    TTagOp tag;
    tag.Character = CharacterAt(open);
    // The actions' ops are added together, after the rules of their values.
    std::vector<TOp> actions;
    while (!inAction && at_ < text_.size() && text_[at_] == '[') actions.push_back(Action());
    tag.FirstAction = static_cast<int>(builder_.Grammar().Ops.size());
    tag.ActionCount = static_cast<int>(actions.size());
    for (const TOp& action : actions) builder_.AddOp(action);
    const std::size_t begin = at_;
    for (; at_ < text_.size() && text_[at_] != '#'; ++at_) CheckTagCharacter(inAction, pushRules);
    if (at_ >= text_.size()) FailUnclosed();
    const std::string_view body = text_.substr(begin, at_ - begin);
    ++at_;
    const std::string_view name = body.substr(0, body.find('.'));
    if (name.empty()) Fail(open, actions.empty() ? "an empty tag" : "a tag without a symbol name");
    tag.Symbol = builder_.Symbol(name);
    tag.FirstModifier = static_cast<int>(builder_.Grammar().Modifiers.size());
    for (std::size_t dot = name.size(); dot < body.size(); ++tag.ModifierCount) {
      const std::size_t next = std::min(body.size(), body.find('.', dot + 1));
      builder_.AddModifier(Modifier(begin + dot + 1, begin + next));
      dot = next;
    }
    return tag;
  }

  void CheckTagCharacter(bool inAction, bool pushRules) const {
    const char c = text_[at_];
    if (c == '\\')
      Fail(at_, inAction ? "a backslash inside an action; escapes work in plain text only"
                         : "a backslash inside a tag; escapes work in plain text only");
    if (inAction) {
      if (c == '[') Fail(at_, "'[' inside an action; actions do not nest");
      if (c == ']') Fail(at_, "']' inside a tag of an action");
      if (c == ':') Fail(at_, pushRules ? "a second ':' in an action" : "a tag in the symbol name of an action");
      if (c == ',' && pushRules) Fail(at_, "',' inside a tag of an action; commas there separate rules");
      return;
    }
    // A '#' with no other after it is the fault, not the '[' that follows it.
    if (c == '[') {
      if (text_.find('#', at_) == std::string_view::npos) FailUnclosed();
      Fail(at_, "an action after the symbol name of a tag; actions come first");
    }
    if (c == ']') Fail(at_, "']' without a '[' inside a tag");
  }

  // At the '[' that opens an action; ends after its ']'.
  TOp Action() {
    const std::size_t open = at_++;
    const int character = CharacterAt(open);
    actionOpen_ = open;
    std::vector<TOp> ops;
    std::vector<int> rules;
    std::string plain;
    std::string target;
    std::size_t colon = None;
    bool tags = false;
    for (;;) {
      if (at_ >= text_.size()) FailUnclosed();
      const char c = text_[at_];
      if (c == ']') break;
      if (c == '\\') Fail(at_, "a backslash inside an action; escapes work in plain text only");
      if (c == '[') Fail(at_, "'[' inside an action; actions do not nest");
      if (c == '#') {
        Flush(plain, ops);
        ops.emplace_back(Tag(true, colon != None));
        tags = true;
        continue;
      }
      if (c == ':') {
        if (colon != None) Fail(at_, "a second ':' in an action");
        if (plain.empty() && !tags) Fail(open + 1, "an action without a symbol name before ':'");
        if (tags) Fail(open + 1, "a tag in the symbol name of an action");
        target = std::move(plain);
        plain.clear();
        colon = at_++;
        continue;
      }
      if (c == ',' && colon != None) {
        Flush(plain, ops);
        rules.push_back(builder_.AddRule(ops));
      } else {
        plain.push_back(c);
      }
      ++at_;
    }
    const std::size_t close = at_++;
    actionOpen_ = None;
    if (colon == None) {
      Flush(plain, ops);
      return TRunOp{builder_.AddRule(ops), character};
    }
    const int symbol = builder_.Symbol(target);
    builder_.Grammar().Symbols[static_cast<std::size_t>(symbol)].Pushed = true;
    if (rules.empty() && text_.substr(colon + 1, close - colon - 1) == "POP") return TPopOp{symbol, character};
    Flush(plain, ops);
    rules.push_back(builder_.AddRule(ops));
    // The values' rules are added one after another: nothing between them adds a rule.
    return TPushOp{symbol, rules.front(), static_cast<int>(rules.size()), character};
  }

  // text_[begin, end) is one modifier: a name, perhaps with parameters.
  TModifier Modifier(std::size_t begin, std::size_t end) {
    const std::string_view text = text_.substr(begin, end - begin);
    TModifier modifier;
    modifier.Character = CharacterAt(begin);
    const std::size_t paren = text.find('(');
    modifier.Name = std::string(text.substr(0, paren));
    for (const auto& [name, kind] : ModifierNames)
      if (name == modifier.Name) modifier.Kind = kind;
    if (paren == std::string_view::npos) {
      if (modifier.Kind == TModifierKind::Replace) Fail(begin, "replace needs two parameters: replace(a,b)");
      if (modifier.Kind == TModifierKind::Unknown) modifier.Name = std::string(text);
      return modifier;
    }
    if (text.back() != ')' || text.size() - paren < 3 || text.find_first_of("()", paren + 1) != text.size() - 1)
      Fail(begin + paren, "modifier parameters must be written name(a,b), closed at the end");
    if (modifier.Kind == TModifierKind::Unknown) return modifier;
    if (modifier.Kind != TModifierKind::Replace) {
      Warn(TGrammarBuilder::TWarning::ModifierParameters, begin,
           "the modifier " + Quoted(modifier.Name) +
               " takes no parameters; as in the reference, they are ignored (write ." + modifier.Name + ")");
      return modifier;
    }
    const std::string_view params = text.substr(paren + 1, text.size() - paren - 2);
    const std::size_t comma = params.find(',');
    if (comma == std::string_view::npos || params.find(',', comma + 1) != std::string_view::npos)
      Fail(begin + paren, "replace needs exactly two parameters: replace(a,b)");
    modifier.From = std::string(params.substr(0, comma));
    modifier.To = std::string(params.substr(comma + 1));
    if (modifier.From.empty()) Fail(begin + paren, "replace needs a text to look for");
    if (modifier.From.find_first_of(RegexCharacters) != std::string::npos)
      Fail(begin + paren,
           "replace looks for plain text; " + Quoted(modifier.From) + " holds one of " + std::string(RegexCharacters));
    return modifier;
  }

  // The rule ended inside a tag or an action: the message points at what
  // was left open, outermost first.
  [[noreturn]] void FailUnclosed() const {
    if (actionOpen_ != None && tagOpen_ != None) Fail(tagOpen_, "'[' inside a tag is never closed");
    if (actionOpen_ != None) Fail(actionOpen_, "'[' opens an action that is never closed");
    Fail(tagOpen_, "'#' opens a tag that is never closed");
  }

  // The character (code point, from 1) at byte `at`. Positions are mostly
  // asked for front to back, so the count goes on from the last one.
  int CharacterAt(std::size_t at) {
    if (at < counted_) counted_ = characters_ = 0;
    for (; counted_ < at; ++characters_) U8_FWD_1(text_.data(), counted_, text_.size());
    return static_cast<int>(characters_) + 1;
  }

  // "symbol 'S', rule N, character C: ", counting characters (code points) from 1.
  // The character, from 1, that the byte `at` of the rule's text begins.
  int CharacterAt(std::size_t at) const {
    int character = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++character) U8_FWD_1(text_.data(), i, text_.size());
    return character;
  }

  std::string Where(std::size_t at) const {
    return PlaceText(builder_.Grammar(), place_.Symbol, place_.Number, CharacterAt(at)) + ": ";
  }

  [[noreturn]] void Fail(std::size_t at, const std::string& what) const { throw TGrammarError(Where(at) + what); }

  TGrammarBuilder& builder_;
  std::string_view text_;
  const TRulePlace& place_;
  std::size_t at_ = 0;
  std::size_t tagOpen_ = None;     // the '#' of the rule-level tag being read
  std::size_t actionOpen_ = None;  // the '[' of the action being read
  bool escapedBackslash_ = false;  // the last escape was "\\"
  std::size_t counted_ = 0;        // CharacterAt's last byte ...
  std::size_t characters_ = 0;     // ... and the characters before it
};

}  // namespace

int ScanRule(TGrammarBuilder& builder, std::string_view text, const TRulePlace& place) {
  return TScanner(builder, text, place).Rule();
}

}  // namespace rhymell::grammar
