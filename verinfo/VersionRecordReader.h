// Reads the version record that a program file carries in its ".verinfo"
// ELF section. The section is found with libelf; its bytes are parsed by
// ParseVersionRecord. The whole record is read when the reader is opened, so
// a reader holds no file open and releasing it (its destructor) cannot fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "verinfo/VersionRecord.h"

namespace rhymell {

class TVersionRecordReader {
 public:
  // True when `path` names a readable ELF file that carries a non-empty
  // ".verinfo" section (even a damaged one: Open then says what is wrong).
  // False, and never an error, for an empty path, a path that names nothing,
  // a file that cannot be read (a program its user may run but not read: a
  // record that cannot be delivered is no record), a directory or other
  // non-regular file, a file that is not ELF, an ELF file without the
  // section, and one whose section is empty: an empty record is no record.
  static bool IsAvailable(const std::string& path) noexcept;

  // Reads and parses the record of the file at `path`.
  // Raises std::system_error with the system's own text (errno category, no
  // prefix) when the file cannot be opened or read, and TNoVersionInfoError
  // when the file carries no record, or one that is empty or not recognised.
  static TVersionRecordReader Open(const std::string& path);

  // IsAvailable, then Open when it is, with one read of the file: no value
  // where IsAvailable gives false, and Open's errors otherwise.
  static std::optional<TVersionRecordReader> OpenIfAvailable(const std::string& path);

  // The record of the program file at `path`, whose whole contents the
  // caller has already read into `image` (so that reading it fails the
  // caller's way). On Linux the record is found in `image` itself (libelf may
  // convert it in place), so a pipe works too; on Windows the system's
  // version API reads `path`. None when the file carries no record, or an
  // empty one; TNoVersionInfoError when the record cannot be read or is not
  // one.
  static std::optional<TVersionRecordReader> FromFileImage(const std::string& path, std::string& image);

  // The value stored under `key` in the first language block, compared
  // without regard to letter case; the first occurrence wins; the text ends at
  // its first NUL. Empty when the key is absent or the record has no block.
  std::string ValueOf(std::string_view key) const;

  const TVersionRecord& Record() const noexcept { return record_; }

 private:
  explicit TVersionRecordReader(TVersionRecord record) : record_(std::move(record)) {}

  TVersionRecord record_;
};

}  // namespace rhymell
