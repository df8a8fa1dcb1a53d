/*
 * Refuses a bad title, reseeds, then hands the observer the header, the versions and the trailer
 * in that order, composing each version only after the observer has taken the one before.
 */
#include "generator/GenerationRun.h"

#include <string>

#include "generator/Composer.h"
#include "generator/TextFormat.h"
#include "generator/WordTables.h"
#include "strings/Strings.h"

namespace rhymell {

namespace {
constexpr std::string_view RuleLine = "======================================";
constexpr TPattern<std::string_view> HeaderTitleLine{strings::SHeaderTitleLine};
constexpr TPattern<int> TrailerLine{strings::STrailerLine};
}  // namespace

void GenerationRun(int titleIndex, int count, RunObserver& observer, TPoemRandom& random, const TWordTables& tables) {
  // Comes first because the lookups in Titles below are not bounds-checked, and so that a refused
  // index leaves the seed as it was.
  CheckTitleIndex(titleIndex, tables);
  random.SeedFromClock();

  std::string line;
  HeaderTitleLine.AppendTo(line, tables.Titles[static_cast<std::size_t>(titleIndex)].Title);
  observer.AddLine(line);
  observer.AddLine(RuleLine);
  observer.RunStarted(count);

  const TTitle& selected = tables.Titles[static_cast<std::size_t>(titleIndex)];
  TVersionLines version;
  TDecimalCounter digits(1);
  for (int number = 1; number <= count; ++number, digits.Increment()) {
    ComposeCheckedVersion(selected, digits.Text(), random, version, tables);
    observer.AddVersion(version, number);
  }

  // AppendTo adds to the end, so without this the trailer would follow the header's text.
  line.clear();
  TrailerLine.AppendTo(line, count);
  observer.AddLine(line);
  observer.RunFinished(count);
}

void GenerationRun(int titleIndex, int count, RunObserver& observer) {
  GenerationRun(titleIndex, count, observer, PoemRandom());
}

}  // namespace rhymell
