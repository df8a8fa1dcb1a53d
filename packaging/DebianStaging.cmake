# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) after the project has been installed
# into the staging folder and before the .deb is made from it: strips the
# programs as Debian's own tools do, adds the package's lintian overrides and
# gives every folder the rights a package's folders have. The CPACK_RHYMELL_*
# values come from DebianPackage.cmake.

set(_usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# Debug information and symbols go; the .comment and .note sections too, but
# not the build id (.note.gnu.build-id) and not the version record, which
# strip keeps as it keeps any section it does not know.
foreach(program IN LISTS CPACK_RHYMELL_PROGRAMS)
  execute_process(
    COMMAND "${CPACK_RHYMELL_STRIP}" --strip-all --remove-section=.comment --remove-section=.note "${_usr}/${program}"
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "strip failed on ${_usr}/${program}: ${_result}")
  endif()
endforeach()

set(_overrides_dir "${_usr}/share/lintian/overrides")
file(MAKE_DIRECTORY "${_overrides_dir}")
configure_file("${CPACK_RHYMELL_LINTIAN_OVERRIDES}" "${_overrides_dir}/${CPACK_PACKAGE_NAME}" COPYONLY)
file(CHMOD "${_overrides_dir}/${CPACK_PACKAGE_NAME}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The install gives every file fixed rights, but folders are made with the
# packager's umask (mkdir masks whatever mode it is asked for): under umask
# 027 the package would carry folders that only root can enter. Every folder
# of a package is 0755.
file(GLOB_RECURSE _entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(_folders)
foreach(entry IN LISTS _entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    list(APPEND _folders "${entry}")
  endif()
endforeach()
file(CHMOD ${_folders} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
