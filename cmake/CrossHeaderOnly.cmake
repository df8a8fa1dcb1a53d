# A cross build finds no target packages of the header-only libraries that
# the core layers use (nlohmann-json, CLI11): Debian installs them once, for
# every architecture, under /usr. Their headers are plain C++, but putting
# /usr/include on the target's include path would bring the build machine's C
# library headers with them; so the headers are copied into the build tree,
# and a package configuration of the same name and version points there.
set(_rhymell_cross_root ${PROJECT_BINARY_DIR}/generated/cross)

# rhymell_cross_header_package(<package> <folder under include/> <target>)
function(rhymell_cross_header_package package folder target)
  find_path(_include ${folder} PATHS /usr/include NO_DEFAULT_PATH NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
  find_file(_version ${package}ConfigVersion.cmake PATHS /usr/share/cmake/${package} /usr/lib/cmake/${package}
            NO_DEFAULT_PATH NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _include OR NOT _version)
    message(FATAL_ERROR "The cross build copies ${package} from this machine: install its Debian package")
  endif()
  set(config ${_rhymell_cross_root}/cmake/${package})
  file(COPY ${_include}/${folder} DESTINATION ${_rhymell_cross_root}/include)
  file(COPY ${_version} DESTINATION ${config})
  file(WRITE ${config}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_rhymell_cross_root}/include)\n"
    "endif()\n")
  set(${package}_DIR ${config} CACHE PATH "The build tree's copy of ${package} for the cross build" FORCE)
endfunction()

rhymell_cross_header_package(nlohmann_json nlohmann nlohmann_json::nlohmann_json)
rhymell_cross_header_package(CLI11 CLI CLI11::CLI11)
