#include "cli/VerInfoCommand.h"

#include <cstdio>
#include <optional>

#include "cli/InputFile.h"
#include "cli/JsonWriter.h"
#include "cli/MessageSink.h"
#include "cli/TextEscape.h"
#include "verinfo/KxFileVerInfo.h"
#include "verinfo/VersionRecordReader.h"

namespace rhymell::cli {

namespace {

// Far beyond the programs that carry a record; the file is read whole, so a
// larger one (or an endless stream) is refused while it is read.
constexpr std::size_t MaxProgramFileBytes = std::size_t(256) << 20;

// The ten values in the order of the component's properties. The reader
// matches keys without regard to letter case, as the component does.
template <typename TAppend>
void ForEachValue(const TVersionRecordReader& reader, TAppend append) {
  for (const std::string_view name : TKxFileVerInfo::PropertyNames())
    if (name != "FileName") append(name, reader.ValueOf(name));
}

// Ten "Name: value" lines; escaping keeps a value on its own line.
std::string AsText(const TVersionRecordReader& reader) {
  std::string text;
  ForEachValue(reader, [&](std::string_view name, const std::string& value) {
    text.append(name).append(": ").append(EscapeControls(value)).push_back('\n');
  });
  return text;
}

// "CompanyName" as a JSON document's key: "company_name".
std::string SnakeCase(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      if (!key.empty()) key.push_back('_');
      key.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      key.push_back(c);
    }
  }
  return key;
}

// One object of the ten, in the same order.
std::string AsJson(const TVersionRecordReader& reader) {
  std::string text;
  TJsonWriter json(text);
  json.BeginObject(TJsonWriter::TLayout::Lines);
  ForEachValue(reader,
               [&](std::string_view name, const std::string& value) { json.Key(SnakeCase(name)).String(value); });
  json.EndObject().Finish();
  return text;
}

}  // namespace

TExitCode ShowVersionRecord(const std::string& path, TOutputFormat format, TOutputStream& out) {
  const std::string name = DisplayName(path);
  std::string text;
  try {
    std::string image = ReadInputFile(path, MaxProgramFileBytes);
    const std::optional<TVersionRecordReader> reader = TVersionRecordReader::FromFileImage(path, image);
    if (!reader) {
      ReportMessage(name + ": no version information");
      return TExitCode::Reported;
    }
    text = format == TOutputFormat::Json ? AsJson(*reader) : AsText(*reader);
  } catch (const TFileError& error) {
    ReportMessage(error.what());
    return TExitCode::BadInput;
  } catch (const TNoVersionInfoError& error) {
    ReportMessage(name + ": " + error.what() + " (" + error.Detail() + ")");
    return TExitCode::BadInput;
  }
  out.Write(text);
  return TExitCode::Success;
}

}  // namespace rhymell::cli
