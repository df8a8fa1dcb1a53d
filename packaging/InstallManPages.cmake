# Runs at install time (from cmake_install.cmake): finishes the manual pages
# with the prefix being installed to, compresses them reproducibly and
# installs each into the folder of its section (rhymell-cli.1 into man1,
# rhymell-words.5 into man5). Set by the caller: RHYMELL_MAN_TEMPLATES,
# RHYMELL_MAN_WORK_DIR, RHYMELL_MAN_DESTINATION (the manual's root, relative
# to the prefix) and RHYMELL_GZIP.

set(RHYMELL_PREFIX "${CMAKE_INSTALL_PREFIX}")
# Installs to different roots may run at the same time (tests, cpack): give
# each root its own work folder.
string(MD5 _root "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(_work "${RHYMELL_MAN_WORK_DIR}/${_root}")
file(MAKE_DIRECTORY "${_work}")

foreach(template IN LISTS RHYMELL_MAN_TEMPLATES)
  get_filename_component(_name "${template}" NAME_WLE)
  file(READ "${template}" _text)
  string(CONFIGURE "${_text}" _text @ONLY)
  file(WRITE "${_work}/${_name}" "${_text}")
  # -n: no name or time in the header, so the same page gives the same bytes.
  execute_process(COMMAND "${RHYMELL_GZIP}" -n -9 -c "${_work}/${_name}"
    OUTPUT_FILE "${_work}/${_name}.gz"
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${_work}/${_name}: ${_result}")
  endif()
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" _section "${_name}")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${RHYMELL_MAN_DESTINATION}/man${_section}" TYPE FILE
       FILES "${_work}/${_name}.gz")
endforeach()
