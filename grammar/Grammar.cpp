#include "grammar/Grammar.h"

namespace rhymell::grammar {

int TGrammar::FindSymbol(std::string_view name) const {
  for (std::size_t i = 0; i < Symbols.size(); ++i)
    if (TextOf(Symbols[i].Name) == name) return static_cast<int>(i);
  return -1;
}

}  // namespace rhymell::grammar
