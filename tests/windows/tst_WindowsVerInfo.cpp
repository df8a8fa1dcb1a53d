// The version-information layer on Windows, under Wine: records read through
// the system's version API from the program's own file, from rhymell-cli.exe,
// from the Linux tests' fixtures compiled into resources, and from Wine's own
// system files. Qt is not packaged for Windows here, so this is a plain
// program: each check prints what differed and the exit code counts them.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <system_error>

#include "verinfo/KxFileVerInfo.h"
#include "verinfo/ProgramFilePath.h"
#include "verinfo/VersionRecordReader.h"

using namespace rhymell;

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
}

void Equal(const std::string& actual, const std::string& expected, const std::string& what) {
  Check(actual == expected, what + ": got '" + actual + "', expected '" + expected + "'");
}

std::string Fixture(const char* name) { return std::string(VERINFO_FIXTURE_DIR) + "/verinfo_fixture_" + name + ".exe"; }

// The error that `open` raises, by its what(); "(none)" when it raises none.
template <typename E>
std::string Raised(const std::function<void()>& open) {
  try {
    open();
  } catch (const E& error) {
    return error.what();
  } catch (const std::exception& error) {
    return std::string("another error: ") + error.what();
  }
  return "(none)";
}

// The program's own record: what the build settings put in, in the same
// values as the ELF record on Linux.
void ProgramRecord(const std::string& path) {
  Check(TVersionRecordReader::IsAvailable(path), path + " has a record");
  TKxFileVerInfo info(nullptr);
  info.SetFileName(path);
  Equal(info.CompanyName(), VERINFO_COMPANY_NAME, path + " CompanyName");
  Equal(info.LegalCopyright(), std::string("Copyright (C) ") + VERINFO_COPYRIGHT_YEAR + " " + VERINFO_AUTHOR_NAME,
        path + " LegalCopyright");
  Equal(info.FileVersion(), VERINFO_VERSION, path + " FileVersion");
  Equal(info.ProductVersion(), VERINFO_VERSION, path + " ProductVersion");
  Equal(info.ProductName(), "Rhymell - Poetry Generator", path + " ProductName");
  Equal(info.InternalName(), "Rhymell.exe", path + " InternalName");
  Equal(info.OriginalFileName(), "Rhymell", path + " OriginalFileName");
  Equal(info.LegalTrademarks(), "All Rights Reserved", path + " LegalTrademarks");
  Check(info.Comments().starts_with("Rhymell is freeware."), path + " Comments");

  const auto record = TVersionRecordReader::Open(path).Record();
  Check(record.FileVersion == TVersionNumber{VERINFO_VERSION_NUMBERS}, path + " fixed file version");
  Check(record.ProductVersion == TVersionNumber{VERINFO_VERSION_NUMBERS}, path + " fixed product version");
  Check(record.FileType == FileTypeApplication && record.Flags == 0, path + " file type and flags");
  Check(record.Translations == std::vector<TTranslation>{{0, 1252}}, path + " translation list");
  Check(record.Blocks.size() == 1 && record.Blocks[0].Key == "000004E4", path + " one block 000004E4");
  const auto reader = TVersionRecordReader::Open(path);
  Equal(reader.ValueOf("Author"), VERINFO_AUTHOR_NAME, path + " Author");
  Equal(reader.ValueOf("BuildType"), "ReleaseBuild", path + " BuildType");
  Check(!reader.ValueOf("BuildTimestamp").empty(), path + " BuildTimestamp");
}

// The Linux tests' fixtures, written as resources by the same writer: the
// same values come back through the other system's reader.
void FixtureRecords() {
  const auto value = [](const char* fixture, const char* key) {
    return TVersionRecordReader::Open(Fixture(fixture)).ValueOf(key);
  };
  Equal(value("two-blocks", "CompanyName"), "First Block Company", "the first block, not the translation's");
  Equal(value("duplicate-key", "ProductName"), "First Product", "the first of equal keys");
  Equal(value("lower-case-key", "LegalCopyright"), "Copyright (C) 1999 Lower Case", "keys in any case");
  Equal(value("nul-in-value", "ProductName"), "Cut", "a value ends at its NUL");
  Equal(value("awkward-company", "CompanyName"), "Maker \"Quoted\" \\ Back\\slash\\", "quotes and backslashes");
  Equal(value("awkward-company", "ProductName"), "Rh\xC3\xBDmell \xE2\x80\x94 \xE8\xA9\xA9\t\xF0\x9F\x93\x9C",
        "non-ASCII text and a tab");
}

// Wine's kernel32.dll has a record of its own (US English, Unicode);
// its notepad.exe has none.
void SystemFiles() {
  const std::string kernel = "C:\\windows\\system32\\kernel32.dll";
  Check(TVersionRecordReader::IsAvailable(kernel), "kernel32.dll has a record");
  const auto record = TVersionRecordReader::Open(kernel).Record();
  Check(record.Translations.size() >= 1 && record.Translations[0] == TTranslation{0x0409, 0x04B0},
        "kernel32.dll's translation is 0409/04B0");
  TKxFileVerInfo info(nullptr);
  info.SetFileName(kernel);
  Check(!info.FileVersion().empty() && !info.CompanyName().empty(), "kernel32.dll's FileVersion and CompanyName");

  const std::string notepad = "C:\\windows\\system32\\notepad.exe";
  Check(!TVersionRecordReader::IsAvailable(notepad), "notepad.exe has no record");
  Equal(Raised<TNoVersionInfoError>([&] { TVersionRecordReader::Open(notepad); }), NoVersionInfoText,
        "opening notepad.exe");
  info.SetFileName(notepad);
  Check(info.CompanyName().empty() && info.FileName() == notepad, "the component empties its values");
}

// The same rule as on Linux: nothing there is no record, and opening it is
// the system's error.
void MissingFiles() {
  for (const std::string& path : {std::string(), std::string("C:\\no\\such\\file.exe"), Fixture("missing")}) {
    Check(!TVersionRecordReader::IsAvailable(path), "'" + path + "' has no record");
    Check(Raised<std::system_error>([&] { TVersionRecordReader::Open(path); }) != "(none)",
          "opening '" + path + "' raises the system's error");
  }
}

}  // namespace

int main() {
  try {
    ProgramRecord(ProgramFilePath());
    ProgramRecord(RHYMELL_CLI_EXE);
    FixtureRecords();
    SystemFiles();
    MissingFiles();
  } catch (const std::exception& error) {
    Check(false, std::string("unexpected error: ") + error.what());
  }
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
