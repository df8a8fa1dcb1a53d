// The entries of the string table that come from the build settings: the
// two contact addresses and the captions of their link labels. Only the
// window shows them, so only the window includes this header.
#pragma once

#include <string_view>

#include "strings/BuildSettings.h"

namespace rhymell::strings {

// The two contact addresses, set when the program is built, and the captions
// of their link labels, which agree with them.
inline constexpr std::string_view SWebSiteUrl = RHYMELL_WEBSITE_URL;
inline constexpr std::string_view SMailToUrl = "mailto:" RHYMELL_AUTHOR_EMAIL;
inline constexpr std::string_view SWebSiteCaption = RHYMELL_WEBSITE_URL;
inline constexpr std::string_view SEmailCaption = RHYMELL_AUTHOR_EMAIL;

}  // namespace rhymell::strings
