/*
 * Converts a TVersionRecord to and from its binary form and looks up values in a block.
 * ParseVersionRecord reads through a TByteCursor, which checks the bytes left before each read;
 * SerializeVersionRecord writes the same fields in the same order through a TByteWriter, which
 * refuses numbers too big for their field. The two must change together, since the layout has no
 * field tags and a reader finds each field only by having read those before it. Reading reports
 * bad bytes as TNoVersionInfoError, writing reports an unstorable record as std::invalid_argument.
 */
#include "verinfo/VersionRecord.h"

#include <algorithm>
#include <limits>

namespace rhymell {

namespace {

constexpr std::array<std::uint8_t, 4> Magic = {'V', 'R', 'E', 'C'};
// Written after the signature and compared for equality when reading, so a record with another
// number is refused, whether higher or lower.
constexpr std::uint16_t LayoutVersion = 1;

// The smallest stored size of a translation, a block and an entry: enough to
// reject an impossible count before anything is allocated for it.
constexpr std::size_t TranslationSize = 4;
// A two-byte key length, a key of at least one byte and a two-byte entry count: 5 bytes.
constexpr std::size_t MinBlockSize = 2 + 1 + 2;
// A two-byte key length, a key of at least one byte and a four-byte value length, the value itself
// being possibly empty: 7 bytes.
constexpr std::size_t MinEntrySize = 2 + 1 + 4;

// Reads little-endian fields from the front of the bytes and fails, with the
// offset and what was being read, instead of ever reading past the end.
class TByteCursor {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the cursor.
  explicit TByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return offset_; }
  // Cannot wrap below zero, because offset_ moves only after Need has confirmed that the bytes are
  // there.
  std::size_t Left() const { return bytes_.size() - offset_; }

  void Need(std::size_t count, const std::string& what) const {
    if (count > Left())
      throw TNoVersionInfoError(what + " at offset " + std::to_string(offset_) + " needs " + std::to_string(count) +
                                " bytes, but only " + std::to_string(Left()) + " are left");
  }

  std::uint16_t U16(const std::string& what) {
    Need(2, what);
    // The low byte comes first: bytes 04 01 give 0x0104, which is 260.
    const auto value = static_cast<std::uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }

  std::uint32_t U32(const std::string& what) {
    Need(4, what);
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so the first ends up lowest: 01 00 02 00 gives
    // 0x00020001, which is 131073.
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[offset_ + static_cast<std::size_t>(i)];
    offset_ += 4;
    return value;
  }

  // The result points into the input; AsText makes the copy that a record can keep.
  std::span<const std::uint8_t> Bytes(std::size_t count, const std::string& what) {
    Need(count, what);
    const auto bytes = bytes_.subspan(offset_, count);
    offset_ += count;
    return bytes;
  }

  // A count of items of at least `minSize` bytes each that must all fit.
  std::size_t Count(std::size_t minSize, const std::string& what) {
    // Reading the count moves the cursor, so the bytes left below are those behind it. With 12
    // left and a minimum size of 5, a count of 2 passes and 3 is refused. Passing does not prove
    // that the items fit, since they may be longer than the minimum; each later read still checks.
    const std::size_t count = U16(what + " count");
    if (count > Left() / minSize)
      throw TNoVersionInfoError(what + " count " + std::to_string(count) + " cannot fit in the " +
                                std::to_string(Left()) + " bytes left at offset " + std::to_string(offset_));
    return count;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

std::string AsText(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Keys are non-empty texts without NUL: a key with a NUL could never be asked for.
std::string ReadKey(TByteCursor& cursor, const std::string& what) {
  // Remembered before the length is read, so both errors below point at the start of the key's
  // field and not behind it.
  const std::size_t at = cursor.Offset();
  const std::size_t length = cursor.U16(what + " length");
  std::string key = AsText(cursor.Bytes(length, what));
  if (key.empty()) throw TNoVersionInfoError(what + " at offset " + std::to_string(at) + " is empty");
  if (key.find('\0') != std::string::npos)
    throw TNoVersionInfoError(what + " at offset " + std::to_string(at) + " holds a NUL");
  return key;
}

TVersionNumber ReadVersionNumber(TByteCursor& cursor, const std::string& what) {
  TVersionNumber number{};
  for (auto& part : number) part = cursor.U16(what);
  return number;
}

// Collects the output in memory. The number methods take std::size_t so that a container's size
// arrives whole and is refused if too big, instead of being cut to fit.
class TByteWriter {
 public:
  void U16(std::size_t value, const std::string& what) {
    if (value > std::numeric_limits<std::uint16_t>::max())
      throw std::invalid_argument(what + " " + std::to_string(value) + " does not fit in 16 bits");
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::size_t value, const std::string& what) {
    if (value > std::numeric_limits<std::uint32_t>::max())
      throw std::invalid_argument(what + " " + std::to_string(value) + " does not fit in 32 bits");
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // Writes the bare bytes with no length or terminator; where the length varies, the caller must
  // write it first.
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  // Refuses the same keys that ReadKey refuses, so a key written here can be read back. A value
  // has no such rule.
  void Key(std::string_view key, const std::string& what) {
    if (key.empty()) throw std::invalid_argument(what + " is empty");
    if (key.find('\0') != std::string_view::npos)
      throw std::invalid_argument(what + " '" + std::string(key.substr(0, key.find('\0'))) + "\\0...' holds a NUL");
    U16(key.size(), what + " length");
    Text(key);
  }
  // Moves the bytes out, so it is the last call on a writer.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Changes only A to Z and does not depend on the locale; the bytes of other UTF-8 characters stay
// as they are.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because this form of std::equal reads as many characters
  // from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

// what() gives the same general text for every cause; the particular reason is kept in detail_.
TNoVersionInfoError::TNoVersionInfoError(std::string detail)
    : std::runtime_error(NoVersionInfoText), detail_(std::move(detail)) {}

// Accepts the bytes only if they are one whole record from first to last. The shortest has 34
// bytes: 4 of signature, 2 of layout version, 16 for the two versions, 8 for flags and file type,
// and 2 for each of two zero counts.
TVersionRecord ParseVersionRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw TNoVersionInfoError("the record is empty");
  TByteCursor cursor(bytes);
  const auto magic = cursor.Bytes(Magic.size(), "the record's signature");
  if (!std::equal(magic.begin(), magic.end(), Magic.begin()))
    throw TNoVersionInfoError("the record does not start with the signature \"VREC\"");
  // Checked before any other field, since the meaning of what follows depends on it.
  if (const auto layout = cursor.U16("the layout version"); layout != LayoutVersion)
    throw TNoVersionInfoError("layout version " + std::to_string(layout) + " is not known; this reader knows " +
                              std::to_string(LayoutVersion));

  TVersionRecord record;
  record.FileVersion = ReadVersionNumber(cursor, "the file version");
  record.ProductVersion = ReadVersionNumber(cursor, "the product version");
  record.Flags = cursor.U32("the flags");
  record.FileType = cursor.U32("the file type");

  const std::size_t translations = cursor.Count(TranslationSize, "the translation");
  // The count has been checked against the bytes left, so a damaged one cannot cause a reservation
  // out of proportion to the input.
  record.Translations.reserve(translations);
  for (std::size_t i = 0; i < translations; ++i) {
    TTranslation translation;
    translation.Language = cursor.U16("translation " + std::to_string(i + 1));
    translation.CodePage = cursor.U16("translation " + std::to_string(i + 1));
    record.Translations.push_back(translation);
  }

  const std::size_t blocks = cursor.Count(MinBlockSize, "the language block");
  record.Blocks.reserve(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::string blockName = "language block " + std::to_string(b + 1);
    TLanguageBlock block;
    block.Key = ReadKey(cursor, blockName + "'s key");
    const std::size_t entries = cursor.Count(MinEntrySize, blockName + "'s entry");
    block.Entries.reserve(entries);
    for (std::size_t e = 0; e < entries; ++e) {
      const std::string entryName = blockName + ", entry " + std::to_string(e + 1);
      TVersionEntry entry;
      entry.Key = ReadKey(cursor, entryName + "'s key");
      // This length may claim up to 4 GiB; Bytes compares it with what is left before AsText
      // allocates the copy.
      const std::size_t valueLength = cursor.U32(entryName + "'s value length");
      entry.Value = AsText(cursor.Bytes(valueLength, entryName + "'s value"));
      block.Entries.push_back(std::move(entry));
    }
    record.Blocks.push_back(std::move(block));
  }

  // Leftover bytes are an error, so a record cannot be followed by padding or other data.
  if (cursor.Left() != 0)
    throw TNoVersionInfoError(std::to_string(cursor.Left()) + " bytes follow the last language block at offset " +
                              std::to_string(cursor.Offset()));
  return record;
}

// Throws on the first thing that does not fit and then returns no bytes at all. Blocks and entries
// are written in stored order, duplicates included, so reading the result gives an equal record.
std::vector<std::uint8_t> SerializeVersionRecord(const TVersionRecord& record) {
  TByteWriter out;
  out.Text(std::string_view(reinterpret_cast<const char*>(Magic.data()), Magic.size()));
  out.U16(LayoutVersion, "the layout version");
  for (const auto part : record.FileVersion) out.U16(part, "a file version part");
  for (const auto part : record.ProductVersion) out.U16(part, "a product version part");
  out.U32(record.Flags, "the flags");
  out.U32(record.FileType, "the file type");
  out.U16(record.Translations.size(), "the translation count");
  for (const auto& translation : record.Translations) {
    out.U16(translation.Language, "a language");
    out.U16(translation.CodePage, "a code page");
  }
  out.U16(record.Blocks.size(), "the language block count");
  for (std::size_t b = 0; b < record.Blocks.size(); ++b) {
    const auto& block = record.Blocks[b];
    const std::string blockName = "language block " + std::to_string(b + 1);
    out.Key(block.Key, blockName + "'s key");
    out.U16(block.Entries.size(), blockName + "'s entry count");
    for (std::size_t e = 0; e < block.Entries.size(); ++e) {
      const auto& entry = block.Entries[e];
      const std::string entryName = blockName + ", entry " + std::to_string(e + 1);
      out.Key(entry.Key, entryName + "'s key");
      // The full size is written, with NULs counted; cutting a value at its first NUL is left to
      // FindValue.
      out.U32(entry.Value.size(), entryName + "'s value length");
      out.Text(entry.Value);
    }
  }
  return out.Take();
}

// The first entry whose key matches wins, ignoring ASCII case, so a later duplicate is not
// reached. The result is a view into the block and lasts only as long as that entry is unchanged.
// A missing key and an empty value both give an empty view.
std::string_view FindValue(const TLanguageBlock& block, std::string_view key) noexcept {
  for (const auto& entry : block.Entries) {
    if (EqualIgnoringCase(entry.Key, key)) {
      const std::string_view value = entry.Value;
      // Without a NUL, find returns npos and substr gives the whole value; "1.0\0x" gives "1.0".
      return value.substr(0, value.find('\0'));
    }
  }
  return {};
}

}  // namespace rhymell
