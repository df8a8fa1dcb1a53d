// The text form of a version record, from which the build writes the record's
// bytes (rhymell-verinfo-pack). One directive a line; '#' starts a comment
// line:
//
//   fileversion    1.0.0.4          four numbers from 0 to 65535
//   productversion 1.0.0.4
//   flags          0x0              decimal or 0x hexadecimal, 32 bits
//   filetype       1                1 application, 2 shared library
//   translation    0 1252           language and code page; may repeat
//   block          "000004E4"       starts a language block
//   value          "Key" "Text"     adds an entry to the current block
//   timestamp      "Key"            adds an entry holding the build time
//
// Texts are double-quoted, with the escapes \\ \" \n \t \0 and \xHH, so that
// any byte can be stored. Each of the first four directives may appear at most
// once; a missing one leaves its field zero.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "verinfo/VersionRecord.h"

namespace rhymell {

// A mistake in a description; the message starts with "line N: ".
class TDescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `buildTimestamp` is the value every `timestamp` directive stores.
TVersionRecord ParseRecordDescription(std::string_view text, std::string_view buildTimestamp);

// Seconds since 1970-01-01 00:00:00 UTC as the record states a build time:
// month/day/year and a 12-hour clock time with AM or PM, in UTC, without
// leading zeros on month, day and hour ("3/7/2026 9:05:00 PM").
// Raises std::out_of_range for a time before 1970 or after the year 9999.
std::string FormatBuildTimestamp(std::int64_t secondsSinceEpoch);

// The build time that reproducible builds ask for: the value of the
// SOURCE_DATE_EPOCH variable when it is set (`sourceDateEpoch` not empty),
// `now` otherwise. Raises std::invalid_argument, quoting the value, when it is
// set but not a whole number of seconds from 0 up to the end of the year 9999.
std::int64_t BuildTime(std::optional<std::string_view> sourceDateEpoch, std::int64_t now);

}  // namespace rhymell
