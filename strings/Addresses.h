// The entries of the string table that come from the build settings: the
// two contact addresses. Only the window uses them, so only the window
// includes this header. The captions of the two link labels, which agree
// with them, are part of the window's layout (ui/Main.ui, configured with
// the same settings).
#pragma once

#include <string_view>

#include "strings/BuildSettings.h"

namespace rhymell::strings {

// The two contact addresses, set when the program is built.
inline constexpr std::string_view SWebSiteUrl = RHYMELL_WEBSITE_URL;
inline constexpr std::string_view SMailToUrl = "mailto:" RHYMELL_AUTHOR_EMAIL;

}  // namespace rhymell::strings
