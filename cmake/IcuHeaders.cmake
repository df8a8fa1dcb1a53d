# rhymell_icu_headers: ICU's header-only parts (the U8_ and U16_ macros of
# unicode/utf8.h and unicode/utf16.h, plain C), which every layer that reads
# or writes UTF-8 links by name. No ICU library comes with it: the macros
# need none, so the programs load no ICU at run time on any system.
add_library(rhymell_icu_headers INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
  find_path(RHYMELL_ICU_INCLUDE unicode/utf8.h)
  if(NOT RHYMELL_ICU_INCLUDE)
    message(FATAL_ERROR "ICU's headers (unicode/utf8.h) are missing: install libicu-dev")
  endif()
  target_include_directories(rhymell_icu_headers SYSTEM INTERFACE ${RHYMELL_ICU_INCLUDE})
else()
  # Debian has no ICU for MinGW, but the macros are portable C: a copy of
  # the build machine's headers in the build tree (never /usr/include
  # itself, which would bring the build machine's C library headers along)
  # gives them to the target, as cmake/CrossHeaderOnly.cmake does for the
  # other header-only packages.
  find_path(RHYMELL_HOST_ICU_INCLUDE unicode/utf8.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT RHYMELL_HOST_ICU_INCLUDE)
    message(FATAL_ERROR "The cross build copies ICU's headers from this machine: install libicu-dev")
  endif()
  file(COPY ${RHYMELL_HOST_ICU_INCLUDE}/unicode DESTINATION ${PROJECT_BINARY_DIR}/generated/icu)
  target_include_directories(rhymell_icu_headers SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/generated/icu)
endif()
