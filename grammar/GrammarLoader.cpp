#include "grammar/GrammarLoader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "grammar/JsonSyntax.h"
#include "grammar/RuleScanner.h"

namespace rhymell::grammar {

namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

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
    rules_.push_back(ScanRule(builder_, text, TRulePlace{symbolName_, number}));
    if (depth_ == 1) SetRules();
    return true;
  }

  bool start_object(std::size_t) override {
    if (depth_ != 0) return NotARule("object");
    ++depth_;
    return true;
  }
  bool key(string_t& name) override {
    symbol_ = builder_.Symbol(name);
    symbolName_ = name;
    TSymbol& symbol = builder_.Grammar().Symbols[static_cast<std::size_t>(symbol_)];
    if (symbol.Defined)
      builder_.Warn(
          TGrammarBuilder::TWarning::RepeatedName,
          "symbol " + Quoted(name) + " is defined twice; as with JSON.parse, the last definition counts (keep one)");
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
    if (depth_ == 1)
      throw TGrammarError("symbol " + Quoted(symbolName_) + ": a " + type +
                          " where a rule text or an array of them belongs");
    throw TGrammarError("symbol " + Quoted(symbolName_) + ", rule " + std::to_string(ruleNumber_ + 1) + ": a " + type +
                        " where a rule text belongs");
  }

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
  std::string symbolName_;
  int ruleNumber_ = 0;
  int names_ = 0;
};

// Reads the JSON text, handing every value to `reader`; syntax errors come
// back as TGrammarError worded by JsonSyntaxMessage.
void ReadJson(std::string_view json, TGrammarReader& reader) {
  // The JSON reader takes a NUL byte for the end of the text; JSON.parse
  // refuses it, and so does this.
  if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos)
    throw TGrammarError(JsonSyntaxMessage(json, nul));
  Json::sax_parse(json, &reader);
}

}  // namespace

TGrammar LoadGrammar(std::string_view json, std::size_t memoryBudget) {
  TGrammarReader reader(json, memoryBudget);
  ReadJson(json, reader);
  return reader.Finish();
}

}  // namespace rhymell::grammar
