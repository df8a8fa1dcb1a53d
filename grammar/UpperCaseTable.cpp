// The upper case from a table that the build writes from the build machine's
// ICU (rhymell-upper-case-table): the same results as UpperCaseIcu.cpp on that
// machine, with no library at run time.
#include <algorithm>
#include <iterator>

#include "grammar/UpperCase.h"

namespace rhymell::grammar {

namespace {

struct TUpperCaseEntry {
  char16_t Unit;
  const char* Upper;  // UTF-8
};

// Sorted by unit; every unit from U+0080 whose upper case differs from it.
constexpr TUpperCaseEntry UpperCaseTable[] = {
#include "grammar/UpperCaseTable.inc"
};

}  // namespace

bool UpperCase(char16_t unit, std::string& upper) {
  const auto entry = std::lower_bound(std::begin(UpperCaseTable), std::end(UpperCaseTable), unit,
                                      [](const TUpperCaseEntry& e, char16_t u) { return e.Unit < u; });
  if (entry == std::end(UpperCaseTable) || entry->Unit != unit) return false;
  upper.assign(entry->Upper);
  return true;
}

}  // namespace rhymell::grammar
