// One poem version: a number line, three body lines drawn from the word
// tables, and the title's indented closing line.
#pragma once

#include <array>
#include <string>

#include "generator/PoemRandom.h"

namespace rhymell {

using TVersionLines = std::array<std::string, 5>;

// Throws std::out_of_range naming the index when it is not a position in Titles.
void CheckTitleIndex(int titleIndex);

// Writes version `number` of the title into `lines`, reusing their storage,
// and advances `random` by exactly eight draws.
void ComposeVersion(int titleIndex, int number, TPoemRandom& random, TVersionLines& lines);

TVersionLines ComposeVersion(int titleIndex, int number, TPoemRandom& random);

}  // namespace rhymell
