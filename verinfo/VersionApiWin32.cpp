// The version-information layer's use of the Windows API, in one place: the
// record is the file's version resource, read through the system's version
// API (GetFileVersionInfoSizeW, GetFileVersionInfoW, VerQueryValueW), and the
// program's own file is GetModuleFileNameW's. Paths arrive as UTF-8 and go
// to the system as UTF-16, so that any file name can be read.
// The Linux counterparts are VersionRecordReader.cpp and ProgramFilePath.cpp.
// windows.h first: winver.h builds on its types.
#include <windows.h>

#include <winver.h>

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "verinfo/ProgramFilePath.h"
#include "verinfo/VersionRecordReader.h"
#include "verinfo/VersionResource.h"

namespace rhymell {

namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// The errors with which the system says that a file it could read has no
// version resource, rather than that the file could not be read.
bool MeansNoResource(DWORD error) {
  return error == ERROR_RESOURCE_DATA_NOT_FOUND || error == ERROR_RESOURCE_TYPE_NOT_FOUND ||
         error == ERROR_RESOURCE_NAME_NOT_FOUND || error == ERROR_BAD_FORMAT || error == ERROR_BAD_EXE_FORMAT;
}

[[noreturn]] void FailWith(DWORD error) {
  if (MeansNoResource(error))
    throw TNoVersionInfoError("it has no version resource (error " + std::to_string(error) + ")");
  throw std::system_error(static_cast<int>(error), std::system_category());
}

TVersionNumber Numbers(DWORD high, DWORD low) {
  return {static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
          static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
}

// The fixed part: VerQueryValueW's root value, which must be a whole
// VS_FIXEDFILEINFO with its signature.
void ReadFixedPart(std::vector<std::uint8_t>& resource, TVersionRecord& record) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(resource.data(), L"\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO))
    throw TNoVersionInfoError("its fixed part is missing");
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  if (fixed->dwSignature != 0xFEEF04BD) throw TNoVersionInfoError("its fixed part has the wrong signature");
  record.FileVersion = Numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
  record.ProductVersion = Numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
  record.Flags = fixed->dwFileFlags & fixed->dwFileFlagsMask;
  record.FileType = fixed->dwFileType;
}

// The translation list, kept in the record; as on Linux it does not choose
// the table that values come from.
void ReadTranslations(std::vector<std::uint8_t>& resource, TVersionRecord& record) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation", &value, &length) || !value) return;
  const auto* pairs = static_cast<const WORD*>(value);
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) record.Translations.push_back({pairs[i], pairs[i + 1]});
}

}  // namespace

bool TVersionRecordReader::IsAvailable(const std::string& path) noexcept {
  try {
    DWORD handle = 0;
    return !path.empty() && GetFileVersionInfoSizeW(Wide(path).c_str(), &handle) > 0;
  } catch (...) {  // a name that is not UTF-8 names no file
    return false;
  }
}

TVersionRecordReader TVersionRecordReader::Open(const std::string& path) {
  if (path.empty()) FailWith(ERROR_FILE_NOT_FOUND);
  const std::wstring name = Wide(path);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
  if (size == 0) FailWith(GetLastError());
  std::vector<std::uint8_t> resource(size);
  if (!GetFileVersionInfoW(name.c_str(), 0, size, resource.data())) FailWith(GetLastError());

  TVersionRecord record;
  ReadFixedPart(resource, record);
  ReadTranslations(resource, record);
  if (auto table = FirstStringTable(resource)) record.Blocks.push_back(std::move(*table));
  return TVersionRecordReader(std::move(record));
}

std::optional<TVersionRecordReader> TVersionRecordReader::OpenIfAvailable(const std::string& path) {
  if (!IsAvailable(path)) return std::nullopt;
  return Open(path);
}

// The version API reads the file by its name; the caller's copy of its bytes
// only showed that it can be read.
std::optional<TVersionRecordReader> TVersionRecordReader::FromFileImage(const std::string& path,
                                                                        std::string& /*image*/) {
  return OpenIfAvailable(path);
}

std::string TVersionRecordReader::ValueOf(std::string_view key) const {
  if (record_.Blocks.empty()) return {};
  return std::string(FindValue(record_.Blocks.front(), key));
}

namespace {

std::string ReadProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GetModuleFileNameW");
    if (length < path.size()) {
      path.resize(length);
      return Utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

const std::string& ProgramFilePath() {
  static const std::string path = ReadProgramFilePath();
  return path;
}

}  // namespace rhymell
