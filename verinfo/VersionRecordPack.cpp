// rhymell-verinfo-pack [--rc] DESCRIPTION OUTPUT
// Writes the bytes of a version record from its text description (see
// RecordDescription.h), or with --rc the same record as a Windows resource
// script that the resource compiler turns into the program's version
// resource. The build runs it for every program that carries a record, and
// the tests make their fixtures with it, so that there is one writer. The
// build time it stores comes from SOURCE_DATE_EPOCH when that is set, which
// makes the output reproducible.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "verinfo/RecordDescription.h"
#include "verinfo/ResourceScript.h"
#include "verinfo/VersionRecord.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void Fail(const std::string& message) {
  std::fprintf(stderr, "rhymell-verinfo-pack: %s\n", message.c_str());
  std::exit(ExitFailure);
}

}  // namespace

int main(int argc, char** argv) {
  const bool script = argc == 4 && std::string_view(argv[1]) == "--rc";
  if (argc != 3 && !script) {
    std::fprintf(stderr, "Usage: rhymell-verinfo-pack [--rc] DESCRIPTION OUTPUT\n");
    return ExitUsage;
  }
  const std::string descriptionPath = argv[argc - 2];
  const std::string outputPath = argv[argc - 1];

  std::ifstream in(descriptionPath, std::ios::binary);
  if (!in) Fail(descriptionPath + ": " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) Fail(descriptionPath + ": cannot be read");

  std::vector<std::uint8_t> bytes;
  try {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    const auto buildTime = rhymell::BuildTime(epoch ? std::optional<std::string_view>(epoch) : std::nullopt,
                                              static_cast<std::int64_t>(std::time(nullptr)));
    const auto record = rhymell::ParseRecordDescription(text.str(), rhymell::FormatBuildTimestamp(buildTime));
    if (script) {
      const std::string text = rhymell::VersionResourceScript(record);
      bytes.assign(text.begin(), text.end());
    } else {
      bytes = rhymell::SerializeVersionRecord(record);
    }
  } catch (const std::exception& error) {
    Fail(descriptionPath + ": " + error.what());
  }

  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  if (!out) Fail(outputPath + ": " + std::strerror(errno));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail(outputPath + ": cannot be written");
  return 0;
}
