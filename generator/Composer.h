// One poem version: a number line, three body lines drawn from the word
// tables, and the title's indented closing line.
#pragma once

#include <array>
#include <string>

#include "generator/BigCount.h"
#include "generator/PoemRandom.h"
#include "generator/WordTables.h"

namespace rhymell {

using TVersionLines = std::array<std::string, 5>;

// Throws std::out_of_range naming the index when it is not a position in the
// tables' titles.
void CheckTitleIndex(int titleIndex, const TWordTables& tables = BuiltInWordTables);

// Writes version `number` of the title into `lines`, reusing their storage,
// and advances `random` by exactly eight draws. Every table must hold at
// least one entry.
void ComposeVersion(int titleIndex, int number, TPoemRandom& random, TVersionLines& lines,
                    const TWordTables& tables = BuiltInWordTables);

TVersionLines ComposeVersion(int titleIndex, int number, TPoemRandom& random,
                             const TWordTables& tables = BuiltInWordTables);

// How many different draw sequences one version of any title has: the
// product of the sizes of the tables its eight draws take from. Versions
// that come out word for word the same (a word in two tables, say) are
// counted apart, so this bounds the number of different versions from above.
TBigCount VersionDrawCount(const TWordTables& tables = BuiltInWordTables);

}  // namespace rhymell
