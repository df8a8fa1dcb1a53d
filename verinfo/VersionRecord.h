// The version record: what a program file says about itself (its version
// numbers, a translation list and blocks of named texts), stored inside the
// file. This unit holds the record in memory and its byte layout
// (docs/version-record.md) and nothing that touches files, so that the build's
// writer, the reader and the fuzzer all share the same code.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rhymell {

// The ELF section that carries a program's record.
inline constexpr std::string_view VersionSectionName = ".verinfo";

// Major, minor, patch, build.
using TVersionNumber = std::array<std::uint16_t, 4>;

// Flag bits of the fixed part.
inline constexpr std::uint32_t VersionFlagDebug = 0x01;
inline constexpr std::uint32_t VersionFlagPrerelease = 0x02;
inline constexpr std::uint32_t VersionFlagPatched = 0x04;
inline constexpr std::uint32_t VersionFlagPrivateBuild = 0x08;
inline constexpr std::uint32_t VersionFlagSpecialBuild = 0x10;

// File types of the fixed part.
inline constexpr std::uint32_t FileTypeUnknown = 0;
inline constexpr std::uint32_t FileTypeApplication = 1;
inline constexpr std::uint32_t FileTypeSharedLibrary = 2;

struct TTranslation {
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
  bool operator==(const TTranslation&) const = default;
};

struct TVersionEntry {
  std::string Key;
  std::string Value;  // the stored bytes; the text ends at the first NUL, if any
  bool operator==(const TVersionEntry&) const = default;
};

// One language block: a key such as "000004E4" (language, then code page, as
// eight hex digits) and its entries in stored order.
struct TLanguageBlock {
  std::string Key;
  std::vector<TVersionEntry> Entries;
  bool operator==(const TLanguageBlock&) const = default;
};

struct TVersionRecord {
  TVersionNumber FileVersion{};
  TVersionNumber ProductVersion{};
  std::uint32_t Flags = 0;
  std::uint32_t FileType = FileTypeUnknown;
  std::vector<TTranslation> Translations;
  std::vector<TLanguageBlock> Blocks;
  bool operator==(const TVersionRecord&) const = default;
};

// The text every reader of version records shows for a record that is empty
// or not laid out as expected.
inline constexpr const char* NoVersionInfoText = "File contains no version information";

// A record that is empty or not recognised. what() is always
// NoVersionInfoText; Detail() says what exactly was wrong, for diagnostics.
class TNoVersionInfoError : public std::runtime_error {
 public:
  explicit TNoVersionInfoError(std::string detail);
  const std::string& Detail() const noexcept { return detail_; }

 private:
  std::string detail_;
};

// Reads a record from exactly the bytes of one section. Every length and
// offset is checked against the size before use; anything that is not a
// complete, well-formed record (including trailing bytes) raises
// TNoVersionInfoError. Pure: no files, no global state.
TVersionRecord ParseVersionRecord(std::span<const std::uint8_t> bytes);

// The bytes of a record; ParseVersionRecord(SerializeVersionRecord(r)) == r.
// Raises std::invalid_argument, naming the item, when the record cannot be
// stored: an empty key, a key holding a NUL, or a count or length too large
// for its field.
std::vector<std::uint8_t> SerializeVersionRecord(const TVersionRecord& record);

// The value of the first entry whose key equals `key` without regard to ASCII
// letter case, up to its first NUL; empty when no entry matches.
std::string_view FindValue(const TLanguageBlock& block, std::string_view key) noexcept;

}  // namespace rhymell
