#include "verinfo/VersionRecordReader.h"

#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "text/FileOpen.h"

namespace rhymell {

namespace {

enum class TOutcome {
  Missing,     // nothing at the path: not available, and Open reports the system's error
  Unreadable,  // something is there but cannot be read: a record it cannot deliver is not available
  NotCarried,  // readable, but not an ELF file with the section
  Empty,       // the section is there but holds no bytes: an empty record, which is no record
  Found,       // the section holds bytes (they may still be unreadable or malformed)
};

struct TSearch {
  TOutcome Outcome = TOutcome::Missing;
  int Error = 0;       // errno, for Missing and Unreadable
  std::string Detail;  // why NotCarried, or why a found section's bytes cannot be read
  std::vector<std::uint8_t> Bytes;
};

TSearch SystemFailure(int error) {
  const bool missing = error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
  return {missing ? TOutcome::Missing : TOutcome::Unreadable, error, {}, {}};
}

TSearch NotCarried(std::string detail) { return {TOutcome::NotCarried, 0, std::move(detail), {}}; }

std::string ElfError() {
  const char* message = elf_errmsg(-1);
  return message ? message : "unknown libelf error";
}

struct TFileCloser {
  int Fd;
  ~TFileCloser() { ::close(Fd); }
};

struct TElfEnd {
  void operator()(Elf* elf) const { elf_end(elf); }
};

bool ElfReady() {
  static const bool ready = elf_version(EV_CURRENT) != EV_NONE;
  return ready;
}

TSearch SearchElf(const std::unique_ptr<Elf, TElfEnd>& elf, bool readBytes);

// Finds the first ".verinfo" section of the file at `path`; with `readBytes`
// also reads its contents.
TSearch SearchVersionSection(const std::string& path, bool readBytes) {
  // A FIFO must not block the open: it is rejected below.
  const int fd = text::OpenForReading(path, text::TFifoOpen::DoNotWait);
  if (fd < 0) return SystemFailure(errno);
  const TFileCloser closer{fd};

  struct stat status {};
  if (::fstat(fd, &status) != 0) return SystemFailure(errno);
  if (!S_ISREG(status.st_mode)) return NotCarried("it is not a regular file");
  // libelf does not keep the system's reason for a failed read; ask for it here.
  unsigned char probe[4];
  if (::pread(fd, probe, sizeof probe, 0) < 0) return SystemFailure(errno);

  if (!ElfReady()) return NotCarried("libelf cannot be initialised");
  return SearchElf(std::unique_ptr<Elf, TElfEnd>(elf_begin(fd, ELF_C_READ, nullptr)), readBytes);
}

// The same search in an ELF handle, from a file or from memory.
TSearch SearchElf(const std::unique_ptr<Elf, TElfEnd>& elf, bool readBytes) {
  if (!elf || elf_kind(elf.get()) != ELF_K_ELF) return NotCarried("it is not an ELF file");

  std::size_t namesIndex = 0;
  if (elf_getshdrstrndx(elf.get(), &namesIndex) != 0)
    return NotCarried("its section names cannot be read: " + ElfError());
  for (Elf_Scn* section = elf_nextscn(elf.get(), nullptr); section; section = elf_nextscn(elf.get(), section)) {
    GElf_Shdr header;
    if (!gelf_getshdr(section, &header)) return NotCarried("a section header cannot be read: " + ElfError());
    const char* name = elf_strptr(elf.get(), namesIndex, header.sh_name);
    if (!name || VersionSectionName != name) continue;

    // NOBITS: a section that takes no bytes in the file, as empty as one of size 0.
    if (header.sh_type == SHT_NOBITS || header.sh_size == 0) return {TOutcome::Empty, 0, {}, {}};
    TSearch found{TOutcome::Found, 0, {}, {}};
    if (!readBytes) return found;
    elf_errno();  // clears an error left by the search, so that only the reading of the data counts
    for (Elf_Data* data = elf_getdata(section, nullptr); data; data = elf_getdata(section, data)) {
      const auto* bytes = static_cast<const std::uint8_t*>(data->d_buf);
      if (bytes) found.Bytes.insert(found.Bytes.end(), bytes, bytes + data->d_size);
    }
    if (elf_errno() != 0)
      found.Detail = "the " + std::string(VersionSectionName) + " section cannot be read: " + ElfError();
    return found;
  }
  return NotCarried("it has no " + std::string(VersionSectionName) + " section");
}

}  // namespace

bool TVersionRecordReader::IsAvailable(const std::string& path) noexcept {
  try {
    const TOutcome outcome = SearchVersionSection(path, false).Outcome;
    return outcome == TOutcome::Found;
  } catch (...) {  // only an allocation can fail here; then nothing can be read anyway
    return false;
  }
}

TVersionRecordReader TVersionRecordReader::Open(const std::string& path) {
  TSearch search = SearchVersionSection(path, true);
  switch (search.Outcome) {
    case TOutcome::Missing:
    case TOutcome::Unreadable:
      throw std::system_error(search.Error, std::generic_category());
    case TOutcome::NotCarried:
      throw TNoVersionInfoError(search.Detail);
    case TOutcome::Empty:
      throw TNoVersionInfoError("the record is empty");
    case TOutcome::Found:
      break;
  }
  if (!search.Detail.empty()) throw TNoVersionInfoError(search.Detail);
  return TVersionRecordReader(ParseVersionRecord(search.Bytes));
}

std::optional<TVersionRecordReader> TVersionRecordReader::OpenIfAvailable(const std::string& path) {
  TSearch search = SearchVersionSection(path, true);
  if (search.Outcome != TOutcome::Found) return std::nullopt;
  if (!search.Detail.empty()) throw TNoVersionInfoError(search.Detail);
  return TVersionRecordReader(ParseVersionRecord(search.Bytes));
}

std::optional<TVersionRecordReader> TVersionRecordReader::FromFileImage(const std::string& /*path*/,
                                                                        std::string& image) {
  if (!ElfReady()) return std::nullopt;
  const TSearch search = SearchElf(std::unique_ptr<Elf, TElfEnd>(elf_memory(image.data(), image.size())), true);
  if (search.Outcome != TOutcome::Found) return std::nullopt;
  if (!search.Detail.empty()) throw TNoVersionInfoError(search.Detail);
  return TVersionRecordReader(ParseVersionRecord(search.Bytes));
}

std::string TVersionRecordReader::ValueOf(std::string_view key) const {
  if (record_.Blocks.empty()) return {};
  return std::string(FindValue(record_.Blocks.front(), key));
}

}  // namespace rhymell
