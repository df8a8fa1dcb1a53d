# The program's version record: its description is filled in here from the
# project version and the build settings, and rhymell_embed_version_record()
# puts it into an executable: on Linux as the ELF section ".verinfo"
# (docs/version-record.md), on Windows as the version resource that a
# resource script written from the same description compiles into
# (docs/windows.md).

# The description quotes every value with the escapes of a C string literal;
# keep a quote or backslash in a setting from ending the text early.
rhymell_c_string_escape(RHYMELL_VERINFO_COMPANY "${RHYMELL_COMPANY_NAME}")
rhymell_c_string_escape(RHYMELL_VERINFO_AUTHOR "${RHYMELL_AUTHOR_NAME}")
rhymell_c_string_escape(RHYMELL_VERINFO_YEAR "${RHYMELL_COPYRIGHT_YEAR}")

set(RHYMELL_VERSION_RECORD_DESCRIPTION ${PROJECT_BINARY_DIR}/generated/Rhymell.verinfo)
configure_file(${PROJECT_SOURCE_DIR}/verinfo/Rhymell.verinfo.in ${RHYMELL_VERSION_RECORD_DESCRIPTION} @ONLY)

if(WIN32)
  enable_language(RC)
elseif(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "objcopy was not found; it is needed to put the version record into the programs")
endif()

# rhymell_embed_version_record(<target>)
# After every link of the executable <target>, packs the program's record
# (with the build time, or SOURCE_DATE_EPOCH when set) and adds it to the
# linked file as a non-loaded, read-only section. Added after linking, the
# section cannot be dropped by the linker, and strip keeps it.
function(rhymell_embed_version_record target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "rhymell_embed_version_record: ${target} is a ${type}, not an executable")
  endif()
  get_target_property(embedded ${target} RHYMELL_VERSION_RECORD)
  if(embedded)
    return()  # a second objcopy --add-section would fail on the existing section
  endif()
  set_target_properties(${target} PROPERTIES RHYMELL_VERSION_RECORD ON)
  if(NOT TARGET rhymell-verinfo-pack)
    message(FATAL_ERROR "rhymell_embed_version_record: call it after verinfo/ has been added")
  endif()
  if(WIN32)
    rhymell_add_version_resource(${target})
    return()
  endif()
  get_target_property(binaryDir ${target} BINARY_DIR)
  set(record ${binaryDir}/${target}.verinfo.bin)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND rhymell-verinfo-pack ${RHYMELL_VERSION_RECORD_DESCRIPTION} ${record}
    COMMAND ${CMAKE_OBJCOPY} --add-section .verinfo=${record} --set-section-flags .verinfo=noload,readonly
            $<TARGET_FILE:${target}>
    COMMENT "Adding the version record to ${target}"
    VERBATIM)
  add_dependencies(${target} rhymell-verinfo-pack)
  # A changed description or writer changes the record: link again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${RHYMELL_VERSION_RECORD_DESCRIPTION} $<TARGET_FILE:rhymell-verinfo-pack>)
endfunction()

# The Windows form: the record's resource script, written by the same writer
# from the same description, compiled with the target's sources. The build
# time in it is the one of the script's writing (or SOURCE_DATE_EPOCH).
function(rhymell_add_version_resource target)
  get_target_property(binaryDir ${target} BINARY_DIR)
  set(script ${binaryDir}/${target}.verinfo.rc)
  add_custom_command(OUTPUT ${script}
    COMMAND rhymell-verinfo-pack --rc ${RHYMELL_VERSION_RECORD_DESCRIPTION} ${script}
    DEPENDS ${RHYMELL_VERSION_RECORD_DESCRIPTION} $<TARGET_FILE:rhymell-verinfo-pack>
    COMMENT "Writing the version resource of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${script})
  get_target_property(imported rhymell-verinfo-pack IMPORTED)
  if(NOT imported)
    add_dependencies(${target} rhymell-verinfo-pack)
  endif()
endfunction()
