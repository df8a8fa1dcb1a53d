/*
 * Builds each line whole, with its control characters escaped, then writes and flushes it to one
 * process-wide stream that a caller can replace.
 */
#include "cli/MessageSink.h"

#include <string>

#include "cli/TextEscape.h"

namespace rhymell::cli {

namespace {

std::FILE* messageStream = nullptr;  // null for standard error

void WriteLine(const std::string& line) {
  std::FILE* stream = messageStream ? messageStream : stderr;
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

void ReportMessage(std::string_view text) { WriteLine("rhymell-cli: " + EscapeControlsInMessage(text) + "\n"); }

void ReportNote(std::string_view line) { WriteLine(EscapeControlsInMessage(line) + "\n"); }

std::FILE* SetMessageStream(std::FILE* stream) {
  // Null is turned into stderr here, so the returned stream can be handed back later to restore
  // the earlier destination.
  std::FILE* before = messageStream ? messageStream : stderr;
  messageStream = stream;
  return before;
}

}  // namespace rhymell::cli
