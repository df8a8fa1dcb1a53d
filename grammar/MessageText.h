// How a message shows a name or a text from the grammar or the user: very
// long ones are cut to their start and their length, and quoted. The one
// place for it, so that every message of every layer above says it alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rhymell::grammar {

// The start, then how long the whole is: "aaaa... (100000 bytes)".
std::string Shortened(std::string_view text);

// 'text', shortened.
std::string Quoted(std::string_view text);

// "256 MiB" for whole mebibytes, otherwise "1000 bytes".
std::string MemoryText(std::size_t bytes);

}  // namespace rhymell::grammar
