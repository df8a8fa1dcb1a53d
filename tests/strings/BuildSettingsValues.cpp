// Compiled, never run, by CheckBuildSettings.cmake against a header made from
// the settings given there: each value must arrive exactly as set.
#include <string_view>

#include "strings/Addresses.h"
#include "strings/BuildSettings.h"

static_assert(std::string_view(RHYMELL_COMPANY_NAME) == R"(Maker "Quoted" \ Back\slash\)");
static_assert(std::string_view(RHYMELL_AUTHOR_EMAIL) == R"(a\"b@quillworks.example)");
static_assert(rhymell::strings::SMailToUrl == R"(mailto:a\"b@quillworks.example)");
static_assert(rhymell::strings::SWebSiteUrl == R"(https://quillworks.example/a"b\c)");
// The desktop id is made from the web address's host.
static_assert(std::string_view(RHYMELL_APP_ID) == "example.quillworks.Rhymell");
static_assert(std::string_view(RHYMELL_VERSION) == "1.0.0.4");
