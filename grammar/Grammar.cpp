#include "grammar/Grammar.h"

#include <algorithm>

namespace rhymell::grammar {

int TGrammar::FindSymbol(std::string_view name) const {
  const auto it = std::find_if(Symbols.begin(), Symbols.end(), [&](const TSymbol& s) { return s.Name == name; });
  return it == Symbols.end() ? -1 : static_cast<int>(it - Symbols.begin());
}

}  // namespace rhymell::grammar
