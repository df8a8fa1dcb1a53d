#include "grammar/GrammarLoader.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "grammar/JsonSyntax.h"
#include "grammar/QuickJson.h"
#include "grammar/RuleScanner.h"

namespace rhymell::grammar {

namespace {

using Json = nlohmann::json;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes of a string that CountSizes looks at; the rest it steps over.
constexpr auto Counted = [] {
  std::array<bool, 256> counted{};
  for (const char c : std::string_view("\\#[],")) counted[static_cast<unsigned char>(c)] = true;
  return counted;
}();

// The most the grammar in `json` can hold, from one pass over its bytes up to
// the end of its first value: how many strings are names (followed by ':')
// and how many rules, and the '#', '[' and, inside actions, ',' in them,
// each of which can start an op or a rule. Text that is no JSON still gives
// some count; the reader says what is wrong with it.
TGrammarBuilder::TSizes CountSizes(std::string_view json) {
  std::size_t strings = 0, keys = 0, bytes = 0, hashes = 0, brackets = 0, commas = 0;
  int depth = 0;
  bool afterString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      std::size_t end = i + 1;
      bool inAction = false;
      for (; end < json.size() && json[end] != '"'; ++end) {
        const char k = json[end];
        if (!Counted[static_cast<unsigned char>(k)]) continue;
        end += k == '\\';
        hashes += k == '#';
        brackets += k == '[';
        inAction = k == '[' || (inAction && k != ']');
        commas += inAction && k == ',';
      }
      ++strings;
      bytes += end - i - 1;
      i = end;
      afterString = true;
      continue;
    }
    keys += afterString && c == ':';
    afterString = afterString && IsSpace(c);
    depth += (c == '{' || c == '[') - (c == '}' || c == ']');
    if (depth <= 0 && (c == '}' || c == ']')) break;
  }
  const std::size_t values = strings - std::min(strings, keys);
  const std::size_t rules = values + brackets + commas;
  // A rule's text ops lie between its tags and actions: at most one more
  // than those; a tag takes two '#'.
  return TGrammarBuilder::TSizes{keys, rules, rules + hashes + 2 * brackets, values, bytes};
}

// The JSON reader's events, turned into a grammar as they come: the
// document is never held as a tree, and each rule text is compiled while it
// is read.
class TGrammarReader : public nlohmann::json_sax<Json> {
 public:
  // The JSON text counts too while the grammar is built beside it.
  TGrammarReader(std::string_view json, std::size_t memoryBudget) : json_(json), builder_(memoryBudget, json.size()) {}

  TGrammar Finish() { return builder_.Finish(); }

  bool null() override { return NotARule("null"); }
  bool boolean(bool) override { return NotARule("boolean"); }
  bool number_integer(number_integer_t) override { return NotARule("number"); }
  bool number_unsigned(number_unsigned_t) override { return NotARule("number"); }
  bool number_float(number_float_t, const string_t&) override { return NotARule("number"); }
  bool binary(binary_t&) override { return NotARule("binary"); }

  bool string(string_t& text) override {
    if (depth_ == 0) NotAnObject();
    const int number = depth_ == 1 ? 1 : ++ruleNumber_;
    rules_.push_back(ScanRule(builder_, text, TRulePlace{symbol_, number}));
    if (depth_ == 1) SetRules();
    return true;
  }

  bool start_object(std::size_t) override {
    if (depth_ != 0) return NotARule("object");
    ++depth_;
    builder_.Reserve(CountSizes(json_));
    return true;
  }
  bool key(string_t& name) override {
    symbol_ = builder_.Symbol(name);
    TSymbol& symbol = builder_.Grammar().Symbols[static_cast<std::size_t>(symbol_)];
    if (symbol.Defined) {
      const std::string what = "is defined twice; as with JSON.parse, the last definition counts (keep one)";
      builder_.Warn(TGrammarBuilder::TWarning::RepeatedName,
                    TLoadWarning{"symbol " + Quoted(name) + " " + what, what, symbol_, 0, 0});
    }
    symbol.Defined = true;
    symbol.Order = names_++;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ != 1) return depth_ == 0 ? NotAnObject() : NotARule("array");
    ++depth_;
    ruleNumber_ = 0;
    return true;
  }
  bool end_array() override {
    --depth_;
    SetRules();
    return true;
  }

  bool parse_error(std::size_t byte, const std::string&, const Json::exception& error) override {
    // A number too large for a double is no syntax error at a place.
    if (dynamic_cast<const Json::out_of_range*>(&error) != nullptr) throw TGrammarError(JsonNumberRangeMessage());
    // The reader counts the byte it stopped at from 1.
    throw TGrammarError(JsonSyntaxMessage(json_, byte > 0 ? byte - 1 : 0));
  }

 private:
  [[noreturn]] static bool NotAnObject() { throw TGrammarError("not a grammar: the JSON document is not an object"); }

  bool NotARule(const char* type) const {
    if (depth_ == 0) NotAnObject();
    // "an object", "an array", "a number".
    const std::string article = std::string_view("aeiou").find(type[0]) != std::string_view::npos ? "an " : "a ";
    if (depth_ == 1)
      throw TGrammarError("symbol " + Quoted(SymbolName()) + ": " + article + type +
                          " where a rule text or an array of them belongs");
    throw TGrammarError("symbol " + Quoted(SymbolName()) + ", rule " + std::to_string(ruleNumber_ + 1) + ": " +
                        article + type + " where a rule text belongs");
  }

  std::string_view SymbolName() const { return builder_.Grammar().Name(symbol_); }

  // As in JSON.parse, a repeated name's last value is the one that counts.
  void SetRules() {
    builder_.SetSymbolRules(symbol_, rules_);
    rules_.clear();
  }

  std::string_view json_;
  TGrammarBuilder builder_;
  std::vector<int> rules_;  // the rules of the symbol being read
  int depth_ = 0;           // 1 in the grammar object, 2 in a symbol's array of rules
  int symbol_ = -1;
  int ruleNumber_ = 0;
  int names_ = 0;
};

// The JSON reader takes a NUL byte for the end of the text; JSON.parse
// refuses it, and so does this.
void RefuseNul(std::string_view json) {
  if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos)
    throw TGrammarError(JsonSyntaxMessage(json, nul));
}

// Reads the JSON text with the library's reader, handing every value to a
// fresh reader; syntax errors come back as TGrammarError worded by
// JsonSyntaxMessage.
TGrammar ReadByLibrary(std::string_view json, std::size_t memoryBudget) {
  TGrammarReader reader(json, memoryBudget);
  Json::sax_parse(json, &reader);
  return reader.Finish();
}

}  // namespace

TGrammar LoadGrammar(std::string_view json, std::size_t memoryBudget) {
  RefuseNul(json);
  {
    TGrammarReader reader(json, memoryBudget);
    if (ReadQuickJson(json, reader)) return reader.Finish();
  }
  // What the quick reader leaves (see grammar/QuickJson.h) is read again from
  // the start, so that every message is the library reader's.
  return ReadByLibrary(json, memoryBudget);
}

TGrammar LoadGrammarByLibraryReader(std::string_view json, std::size_t memoryBudget) {
  RefuseNul(json);
  return ReadByLibrary(json, memoryBudget);
}

}  // namespace rhymell::grammar
