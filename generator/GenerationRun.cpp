#include "generator/GenerationRun.h"

#include <string>

#include "generator/Composer.h"
#include "generator/TextFormat.h"
#include "generator/WordTables.h"
#include "strings/Strings.h"

namespace rhymell {

namespace {
constexpr std::string_view RuleLine = "======================================";
}

void GenerationRun(int titleIndex, int count, RunObserver& observer, TPoemRandom& random, const TWordTables& tables) {
  CheckTitleIndex(titleIndex, tables);
  random.SeedFromClock();

  std::string line;
  AppendFormat(line, strings::SHeaderTitleLine, {tables.Titles[static_cast<std::size_t>(titleIndex)].Title});
  observer.AddLine(line);
  observer.AddLine(RuleLine);
  observer.RunStarted(count);

  TVersionLines version;
  for (int number = 1; number <= count; ++number) {
    ComposeVersion(titleIndex, number, random, version, tables);
    for (const auto& versionLine : version) observer.AddLine(versionLine);
    observer.AddLine(std::string_view());
    observer.VersionDone(number);
  }

  line.clear();
  AppendFormat(line, strings::STrailerLine, {count});
  observer.AddLine(line);
  observer.RunFinished(count);
}

void GenerationRun(int titleIndex, int count, RunObserver& observer) {
  GenerationRun(titleIndex, count, observer, PoemRandom());
}

}  // namespace rhymell
