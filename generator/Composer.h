// One poem version: a number line, three body lines drawn from the word
// tables, and the title's indented closing line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "generator/BigCount.h"
#include "generator/PoemRandom.h"
#include "generator/TextFormat.h"
#include "generator/WordTables.h"

namespace rhymell {

class TVersionLines;

// Writes version `number` of the title into `lines`, reusing their storage,
// and advances `random` by exactly eight draws. Every table must hold at
// least one entry.
void ComposeVersion(int titleIndex, int number, TPoemRandom& random, TVersionLines& lines,
                    const TWordTables& tables = BuiltInWordTables);

// The five lines of one version, one after another in a single buffer that
// the next version reuses: once it has grown, composing allocates nothing.
// The buffer holds the version as a text run writes it, each line ended by
// "\n" and then the empty line that closes the version, so that a writer
// can take it whole. A line is valid until the next version is composed into
// the same object.
class TVersionLines {
 public:
  static constexpr std::size_t Count = 5;

  std::size_t size() const noexcept { return Count; }
  // Line `index`, without its "\n".
  std::string_view operator[](std::size_t index) const noexcept {
    return std::string_view(text_.data() + starts_[index], starts_[index + 1] - starts_[index] - 1);
  }
  // The whole version: every line followed by "\n", then one more "\n".
  std::string_view Text() const noexcept { return std::string_view(text_.data(), starts_[Count] + 1); }

 private:
  friend void ComposeCheckedVersion(const TTitle&, TDecimal, TPoemRandom&, TVersionLines&, const TWordTables&);

  std::string text_;  // at least as long as the text; the rest is unused room
  // Line i is text_[starts_[i], starts_[i + 1] - 1), then its "\n"; the
  // empty line's "\n" is at starts_[Count].
  std::array<std::size_t, Count + 1> starts_{};
};

// ComposeVersion for a title already checked to be one of the tables', with
// the number already in decimal, for a run that composes many versions of it.
void ComposeCheckedVersion(const TTitle& selected, TDecimal number, TPoemRandom& random, TVersionLines& lines,
                           const TWordTables& tables);

// Throws std::out_of_range naming the index when it is not a position in the
// tables' titles.
void CheckTitleIndex(int titleIndex, const TWordTables& tables = BuiltInWordTables);

TVersionLines ComposeVersion(int titleIndex, int number, TPoemRandom& random,
                             const TWordTables& tables = BuiltInWordTables);

// How many different draw sequences one version of any title has: the
// product of the sizes of the tables its eight draws take from. Versions
// that come out word for word the same (a word in two tables, say) are
// counted apart, so this bounds the number of different versions from above.
TBigCount VersionDrawCount(const TWordTables& tables = BuiltInWordTables);

}  // namespace rhymell
