// The string tables of a Windows version resource, read from its bytes as the
// system's GetFileVersionInfoW hands them over: a tree of nodes, each a
// 16-bit total length, a 16-bit value length, a 16-bit type (1 for text), a
// NUL-terminated UTF-16 key, padding to 32 bits, the value, padding to 32
// bits, then its children. The root's children are "StringFileInfo", whose
// children are the string tables (one per language), and "VarFileInfo".
//
// The system's VerQueryValueW finds a value by its path, but cannot say
// which table is stored first or which of two equal keys comes first; this
// walk gives the first table in stored order, so that values are looked up
// by the same rule as in the ELF record (the first block, whatever the
// translation list says; FindValue). Standard C++, so that it is fuzzed with
// the other parsers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "verinfo/VersionRecord.h"

namespace rhymell {

// The first string table in stored order; none when the resource has none. Keys and values come back as UTF-8 (an
// unpaired surrogate becomes U+FFFD); a value ends at its first NUL. Every length is checked against the bytes before
// use: a node that runs past its parent or the resource raises TNoVersionInfoError saying where.
std::optional<TLanguageBlock> FirstStringTable(std::span<const std::uint8_t> resource);

}  // namespace rhymell
