#include "cli/VerInfoCommand.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/TextEscape.h"
#include "verinfo/KxFileVerInfo.h"
#include "verinfo/VersionRecordReader.h"

namespace rhymell::cli {

namespace {

constexpr int ExitNoVersionInfo = 1;
constexpr int ExitVersionInfoError = 2;

// Ten "Name: value" lines; escaping keeps a value on its own line.
std::string AsText(const TKxFileVerInfo& info) {
  std::string text;
  for (const std::string_view name : TKxFileVerInfo::PropertyNames()) {
    if (name == "FileName") continue;
    text.append(name).append(": ").append(EscapeControls(info.Property(name))).push_back('\n');
  }
  return text;
}

// One object of the ten, in the same order. A value that is not UTF-8 has
// its bad bytes replaced by U+FFFD, as JSON text must be UTF-8.
std::string AsJson(const TKxFileVerInfo& info) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const std::string_view name : TKxFileVerInfo::PropertyNames())
    if (name != "FileName") object[std::string(name)] = info.Property(name);
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

int ShowVersionRecord(const std::string& path, TOutputFormat format, TOutputStream& out) {
  if (!TVersionRecordReader::IsAvailable(path)) {
    std::fprintf(stderr, "%s: no version information\n", path.c_str());
    return ExitNoVersionInfo;
  }
  std::string text;
  try {
    TKxFileVerInfo info(nullptr);
    info.SetFileName(path);
    text = format == TOutputFormat::Json ? AsJson(info) : AsText(info);
  } catch (const TNoVersionInfoError& error) {
    std::fprintf(stderr, "%s: %s (%s)\n", path.c_str(), error.what(), error.Detail().c_str());
    return ExitVersionInfoError;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
    return ExitVersionInfoError;
  }
  out.Write(text);
  return 0;
}

}  // namespace rhymell::cli
