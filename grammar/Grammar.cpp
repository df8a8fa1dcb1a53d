/*
 * Finds a symbol's index by its name and words the place that a message names.
 */
#include "grammar/Grammar.h"

#include "grammar/MessageText.h"

namespace rhymell::grammar {

int TGrammar::FindSymbol(std::string_view name) const {
  // Compares every name in turn, as the builder's hash index is dropped in Finish.
  for (std::size_t i = 0; i < Symbols.size(); ++i)
    if (TextOf(Symbols[i].Name) == name) return static_cast<int>(i);
  return -1;
}

std::string PlaceText(const TGrammar& grammar, int symbol, int rule, int character) {
  // Needs a valid index: Name does not check for -1.
  std::string text = "symbol " + Quoted(grammar.Name(symbol));
  if (rule > 0) text += ", rule " + std::to_string(rule);
  if (character > 0) text += ", character " + std::to_string(character);
  return text;
}

}  // namespace rhymell::grammar
