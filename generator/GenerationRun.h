// One whole run: a header naming the title, `count` numbered versions each
// followed by an empty line, and a trailer, handed over line by line.
#pragma once

#include <string_view>

#include "generator/Composer.h"
#include "generator/PoemRandom.h"
#include "generator/WordTables.h"

namespace rhymell {

// Hears a run as it happens. The run borrows the observer for the length of
// the call; a line passed to AddLine is valid only during that call.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void AddLine(std::string_view line) = 0;
  virtual void RunStarted(int count) = 0;
  // A whole version: its five lines, the empty line after them, then
  // VersionDone. An observer that can take the version's text in one piece
  // (version.Text()) overrides it; the lines and calls it then stands for
  // must stay the same.
  virtual void AddVersion(const TVersionLines& version, int number) {
    for (std::size_t i = 0; i < version.size(); ++i) AddLine(version[i]);
    AddLine(std::string_view());
    VersionDone(number);
  }
  virtual void VersionDone(int number) = 0;
  virtual void RunFinished(int count) = 0;

 protected:
  RunObserver() = default;
  RunObserver(const RunObserver&) = default;
  RunObserver& operator=(const RunObserver&) = default;
};

// Reseeds `random` from its clock, then drives `observer`, drawing from
// `tables`. A title index outside the tables' titles is refused with std::out_of_range before anything is drawn
// or handed over. A count of 0 or less writes the header and the trailer only.
// An exception from the observer ends the run at once and reaches the caller.
void GenerationRun(int titleIndex, int count, RunObserver& observer, TPoemRandom& random,
                   const TWordTables& tables = BuiltInWordTables);

// The same with the program's own source, PoemRandom().
void GenerationRun(int titleIndex, int count, RunObserver& observer);

}  // namespace rhymell
