# Values that come from outside the code: who made the program and where to
# reach them. Override any of them at configure time with -D<NAME>=<value>.
set(RHYMELL_AUTHOR_NAME "Quillworks" CACHE STRING "Author named in the version record and the copyright line")
set(RHYMELL_COMPANY_NAME "Quillworks" CACHE STRING "Maker named in the version record")
set(RHYMELL_AUTHOR_EMAIL "author@quillworks.example" CACHE STRING "Author's mail address (the About page's mail link)")
set(RHYMELL_WEBSITE_URL "https://quillworks.example/rhymell" CACHE STRING "Maker's web address (the About page's web link)")
set(RHYMELL_COPYRIGHT_YEAR "2026" CACHE STRING "Year of the copyright line")

# Generated once per configure; read by the string table.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
  ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
