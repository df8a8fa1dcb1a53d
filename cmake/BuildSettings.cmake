# Values that come from outside the code: who made the program and where to
# reach them. Override any of them at configure time with -D<NAME>=<value>.
set(RHYMELL_AUTHOR_NAME "Quillworks" CACHE STRING "Author named in the version record and the copyright line")
set(RHYMELL_COMPANY_NAME "Quillworks" CACHE STRING "Maker named in the version record")
set(RHYMELL_AUTHOR_EMAIL "author@quillworks.example" CACHE STRING "Author's mail address (the About page's mail link)")
set(RHYMELL_WEBSITE_URL "https://quillworks.example/rhymell" CACHE STRING "Maker's web address (the About page's web link)")
set(RHYMELL_COPYRIGHT_YEAR "2026" CACHE STRING "Year of the copyright line")


# One reverse-DNS id names the desktop entry, the metainfo and the icon; it
# is derived from the maker's web address (https://quillworks.example/... ->
# example.quillworks.Rhymell).
string(REGEX REPLACE "^[a-zA-Z]+://([^/:]+).*$" "\\1" _rhymell_host "${RHYMELL_WEBSITE_URL}")
string(REPLACE "." ";" _rhymell_labels "${_rhymell_host}")
list(REVERSE _rhymell_labels)
list(JOIN _rhymell_labels "." _rhymell_reversed)
string(REPLACE "-" "_" _rhymell_reversed "${_rhymell_reversed}")
set(RHYMELL_APP_ID "${_rhymell_reversed}.Rhymell")

# rhymell_c_string_escape(<out> <value>): <value> made safe inside a C string
# literal, so that a setting holding a quote or a backslash cannot end the
# literal early (strings/BuildSettings.h.in pastes the settings into them).
# The version record's description quotes its texts the same way.
function(rhymell_c_string_escape out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# rhymell_write_build_settings(<header>): strings/BuildSettings.h.in filled
# in with the settings, each escaped for its C string literal. Also called in
# script mode by the test that builds a header from awkward settings
# (tests/strings).
function(rhymell_write_build_settings header)
  foreach(setting COMPANY_NAME AUTHOR_EMAIL WEBSITE_URL APP_ID)
    rhymell_c_string_escape(RHYMELL_C_${setting} "${RHYMELL_${setting}}")
  endforeach()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../strings/BuildSettings.h.in ${header} @ONLY)
endfunction()
