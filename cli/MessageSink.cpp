#include "cli/MessageSink.h"

#include <cstdio>
#include <string>

#include "cli/TextEscape.h"

namespace rhymell::cli {

void ReportMessage(std::string_view text) {
  const std::string line = "rhymell-cli: " + EscapeControlsInMessage(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace rhymell::cli
