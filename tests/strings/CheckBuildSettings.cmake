# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -P CheckBuildSettings.cmake
#
# Writes strings/BuildSettings.h from settings that hold C's special
# characters, then compiles BuildSettingsValues.cpp against it: its
# static_asserts hold the same values as raw literals, so the check fails at
# compile time if a value was cut or changed on the way.
cmake_minimum_required(VERSION 3.25)

set(PROJECT_VERSION "1.0.0.4")
set(RHYMELL_COMPANY_NAME [[Maker "Quoted" \ Back\slash\]])
set(RHYMELL_AUTHOR_EMAIL [[a\"b@quillworks.example]])
set(RHYMELL_WEBSITE_URL [[https://quillworks.example/a"b\c]])
include(${SOURCE_DIR}/cmake/BuildSettings.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
rhymell_write_build_settings(${WORK_DIR}/strings/BuildSettings.h)

execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I${WORK_DIR} -I${SOURCE_DIR}
          ${CMAKE_CURRENT_LIST_DIR}/BuildSettingsValues.cpp
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(READ ${WORK_DIR}/strings/BuildSettings.h header)
  message(FATAL_ERROR "The generated header does not state the settings as given.\n"
                      "--- header ---\n${header}\n--- compiler ---\n${output}")
endif()
message(STATUS "The generated header states every setting as given")
