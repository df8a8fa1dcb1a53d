#include "grammar/GrammarLoader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <utility>

namespace rhymell::grammar {

namespace {

using Json = nlohmann::json;

// The only modifier parameters this engine takes are literal texts: the
// reference reads replace's first one as a regular expression, and these
// characters would make it one.
constexpr std::string_view RegexCharacters = "\\^$.|?*+()[]{}";

std::string Quoted(std::string_view text) { return std::string("'").append(text).append("'"); }

// Compiles the rule text of one symbol. Positions in messages count
// characters (code points) from 1.
class TRuleCompiler {
 public:
  TRuleCompiler(TGrammar& grammar, std::unordered_map<std::string, int>& names, std::string_view text,
                std::string_view symbol, int ruleNumber)
      : grammar_(grammar), names_(names), text_(text), symbol_(symbol), ruleNumber_(ruleNumber) {}

  // Compiles text_[begin, end) as a rule: plain text, escapes, tags and
  // (unless `inAction`) actions.
  int Rule(std::size_t begin, std::size_t end, bool inAction) {
    std::vector<TOp> ops;
    std::string plain;
    bool escapedBackslash = false;
    const auto flushPlain = [&] {
      if (plain.empty()) return;
      TOp op;
      op.Text = std::move(plain);
      ops.push_back(std::move(op));
      plain.clear();
    };
    for (std::size_t i = begin; i < end;) {
      const char c = text_[i];
      if (c == '\\') {
        if (inAction) Fail(i, "a backslash inside an action; escapes work in plain text only");
        if (i + 1 >= end) Fail(i, "a backslash at the end of the rule escapes nothing");
        // The reference drops an escaped backslash when another escape follows it.
        if (escapedBackslash)
          Fail(i, "an escape after an escaped backslash (\\\\), which the reference implementation loses");
        escapedBackslash = text_[i + 1] == '\\';
        const std::size_t length = CharLength(i + 1);
        plain.append(text_.substr(i + 1, length));
        i += 1 + length;
      } else if (c == '#') {
        const std::size_t close = TagEnd(i, end);
        flushPlain();
        ops.push_back(Tag(i + 1, close));
        i = close + 1;
      } else if (c == '[') {
        if (inAction) Fail(i, "'[' inside an action; actions do not nest");
        const std::size_t close = ActionEnd(i, end);
        flushPlain();
        ops.push_back(Action(i + 1, close));
        i = close + 1;
      } else if (c == ']') {
        Fail(i, "']' without a '[' before it");
      } else {
        plain.push_back(c);
        ++i;
      }
    }
    flushPlain();
    TRule rule{static_cast<int>(grammar_.Ops.size()), static_cast<int>(ops.size())};
    for (auto& op : ops) grammar_.Ops.push_back(std::move(op));
    grammar_.Rules.push_back(rule);
    return static_cast<int>(grammar_.Rules.size()) - 1;
  }

 private:
  [[noreturn]] void Fail(std::size_t at, const std::string& what) const {
    std::size_t character = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i)
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++character;
    throw TGrammarError("symbol " + Quoted(symbol_) + ", rule " + std::to_string(ruleNumber_) + ", character " +
                        std::to_string(character) + ": " + what);
  }

  std::size_t CharLength(std::size_t at) const {
    const auto lead = static_cast<unsigned char>(text_[at]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text_.size() - at);
  }

  // The '#' that closes the tag opened at `open`; '#' inside the tag's
  // actions belong to them.
  std::size_t TagEnd(std::size_t open, std::size_t end) const {
    int depth = 0;
    for (std::size_t i = open + 1; i < end; ++i) {
      const char c = text_[i];
      if (c == '\\') Fail(i, "a backslash inside a tag; escapes work in plain text only");
      if (c == '[') ++depth;
      if (c == ']' && --depth < 0) Fail(i, "']' without a '[' inside a tag");
      if (c == '#' && depth == 0) return i;
    }
    Fail(open, depth > 0 ? "'[' inside a tag is never closed" : "'#' opens a tag that is never closed");
  }

  // The ']' that closes the action opened at `open`; a '#' pair inside is a
  // tag of the action's rule.
  std::size_t ActionEnd(std::size_t open, std::size_t end) const {
    bool inTag = false;
    for (std::size_t i = open + 1; i < end; ++i) {
      const char c = text_[i];
      if (c == '\\') Fail(i, "a backslash inside an action; escapes work in plain text only");
      if (c == '#') inTag = !inTag;
      if (c == '[') Fail(i, "'[' inside an action; actions do not nest");
      if (c == ']') {
        if (inTag) Fail(i, "']' inside a tag of an action");
        return i;
      }
    }
    Fail(open, "'[' opens an action that is never closed");
  }

  int Symbol(std::string_view name) {
    const auto [it, added] = names_.try_emplace(std::string(name), static_cast<int>(grammar_.Symbols.size()));
    if (added) grammar_.Symbols.push_back(TSymbol{std::string(name), {}, false, false});
    return it->second;
  }

  // [target:rule,rule], [target:POP] or [rule]; text_[begin, end) is inside
  // the brackets.
  TOp Action(std::size_t begin, std::size_t end) {
    const std::string_view body = text_.substr(begin, end - begin);
    const std::size_t colon = body.find(':');
    TOp op;
    if (colon == std::string_view::npos) {
      op.Kind = TOpKind::Run;
      op.Values.push_back(Rule(begin, end, true));
      return op;
    }
    const std::string_view target = body.substr(0, colon);
    if (target.empty()) Fail(begin, "an action without a symbol name before ':'");
    if (target.find('#') != std::string_view::npos) Fail(begin, "a tag in the symbol name of an action");
    if (const auto second = body.find(':', colon + 1); second != std::string_view::npos)
      Fail(begin + second, "a second ':' in an action");
    op.Symbol = Symbol(target);
    grammar_.Symbols[static_cast<std::size_t>(op.Symbol)].Pushed = true;
    const std::string_view rules = body.substr(colon + 1);
    if (rules == "POP") {
      op.Kind = TOpKind::Pop;
      return op;
    }
    op.Kind = TOpKind::Push;
    bool inTag = false;
    std::size_t start = begin + colon + 1;
    for (std::size_t i = start; i <= end; ++i) {
      if (i < end && text_[i] == '#') inTag = !inTag;
      if (i < end && text_[i] == ',' && inTag) Fail(i, "',' inside a tag of an action; commas there separate rules");
      if (i == end || text_[i] == ',') {
        op.Values.push_back(Rule(start, i, true));
        start = i + 1;
      }
    }
    return op;
  }

  // #[actions]symbol.modifier.modifier#; text_[begin, end) is between the
  // two '#'.
  TOp Tag(std::size_t begin, std::size_t end) {
    TOp op;
    op.Kind = TOpKind::Tag;
    std::size_t i = begin;
    while (i < end && text_[i] == '[') {
      const std::size_t close = ActionEnd(i, end);
      grammar_.Ops.push_back(Action(i + 1, close));
      op.Actions.push_back(static_cast<int>(grammar_.Ops.size()) - 1);
      i = close + 1;
    }
    const std::string_view rest = text_.substr(i, end - i);
    if (const auto bracket = rest.find_first_of("[]"); bracket != std::string_view::npos)
      Fail(i + bracket, "an action after the symbol name of a tag; actions come first");
    const std::size_t dot = rest.find('.');
    const std::string_view name = rest.substr(0, dot);
    if (name.empty()) Fail(begin - 1, op.Actions.empty() ? "an empty tag" : "a tag without a symbol name");
    op.Symbol = Symbol(name);
    std::size_t at = i + name.size();
    while (at < end) {
      const std::size_t next = std::min(end, static_cast<std::size_t>(text_.find('.', at + 1)));
      op.Modifiers.push_back(Modifier(at + 1, next));
      at = next;
    }
    return op;
  }

  TModifier Modifier(std::size_t begin, std::size_t end) const {
    static const std::pair<std::string_view, TModifierKind> Known[] = {{"capitalize", TModifierKind::Capitalize},
                                                                       {"capitalizeAll", TModifierKind::CapitalizeAll},
                                                                       {"s", TModifierKind::S},
                                                                       {"a", TModifierKind::A},
                                                                       {"ed", TModifierKind::Ed},
                                                                       {"firstS", TModifierKind::FirstS},
                                                                       {"replace", TModifierKind::Replace}};
    const std::string_view text = text_.substr(begin, end - begin);
    TModifier modifier;
    const std::size_t paren = text.find('(');
    modifier.Name = std::string(text.substr(0, paren));
    for (const auto& [name, kind] : Known)
      if (name == modifier.Name) modifier.Kind = kind;
    if (paren == std::string_view::npos) {
      if (modifier.Kind == TModifierKind::Replace) Fail(begin, "replace needs two parameters: replace(a,b)");
      if (modifier.Kind == TModifierKind::Unknown) modifier.Name = std::string(text);
      return modifier;
    }
    if (text.back() != ')' || text.size() - paren < 3 || text.find_first_of("()", paren + 1) != text.size() - 1)
      Fail(begin + paren, "modifier parameters must be written name(a,b), closed at the end");
    if (modifier.Kind == TModifierKind::Unknown) return modifier;
    if (modifier.Kind != TModifierKind::Replace)
      Fail(begin, "the modifier " + Quoted(modifier.Name) + " takes no parameters");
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

  TGrammar& grammar_;
  std::unordered_map<std::string, int>& names_;
  std::string_view text_;
  std::string_view symbol_;
  int ruleNumber_;
};

std::string JsonErrorText(std::string_view json, const Json::parse_error& error) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < error.byte && i < json.size(); ++i) {
    if (json[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  std::string what = error.what();
  if (const auto colon = what.find("error: "); colon != std::string::npos) what = what.substr(colon + 7);
  return "not JSON: line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

}  // namespace

int CompileRule(TGrammar& grammar, std::string_view text, std::string_view symbol, int ruleNumber) {
  std::unordered_map<std::string, int> names;
  for (std::size_t i = 0; i < grammar.Symbols.size(); ++i) names.emplace(grammar.Symbols[i].Name, static_cast<int>(i));
  return TRuleCompiler(grammar, names, text, symbol, ruleNumber).Rule(0, text.size(), false);
}

TGrammar LoadGrammar(std::string_view json) {
  Json document;
  try {
    document = Json::parse(json);
  } catch (const Json::parse_error& error) {
    throw TGrammarError(JsonErrorText(json, error));
  } catch (const Json::exception& error) {
    // A number too large for a double, for one: still not a grammar.
    std::string what = error.what();
    if (const auto colon = what.find("] "); colon != std::string::npos) what = what.substr(colon + 2);
    throw TGrammarError("not JSON: " + what);
  }
  if (!document.is_object()) throw TGrammarError("not a grammar: the JSON document is not an object");

  TGrammar grammar;
  std::unordered_map<std::string, int> names;
  for (const auto& [name, value] : document.items()) {
    const auto [it, added] = names.try_emplace(name, static_cast<int>(grammar.Symbols.size()));
    if (added) grammar.Symbols.push_back(TSymbol{name, {}, false, false});
    grammar.Symbols[static_cast<std::size_t>(it->second)].Defined = true;
  }
  for (const auto& item : document.items()) {
    const std::string& name = item.key();
    const Json& value = item.value();
    const int id = names.at(name);
    const auto compile = [&](const Json& rule, int number) {
      if (!rule.is_string())
        throw TGrammarError("symbol " + Quoted(name) + ", rule " + std::to_string(number) + ": a " + rule.type_name() +
                            " where a rule text belongs");
      const int index = TRuleCompiler(grammar, names, rule.get_ref<const std::string&>(), name, number)
                            .Rule(0, rule.get_ref<const std::string&>().size(), false);
      grammar.Symbols[static_cast<std::size_t>(id)].Rules.push_back(index);
    };
    if (value.is_array()) {
      int number = 1;
      for (const auto& rule : value) compile(rule, number++);
    } else if (value.is_string()) {
      compile(value, 1);
    } else {
      throw TGrammarError("symbol " + Quoted(name) + ": a " + std::string(value.type_name()) +
                          " where a rule text or an array of them belongs");
    }
  }
  return grammar;
}

}  // namespace rhymell::grammar
