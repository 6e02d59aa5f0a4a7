# Run by CPack on the staged files before it builds the .deb, to finish them as Debian's
# packaging tools would.
# - Desktop entries are shipped 0644. The KDE service menu is installed executable so that it
#   works from a user's own prefix; in the package it is owned by root, which KDE trusts too.
# - The programs, already stripped by CPack, also lose the .comment and .note sections (the
#   compiler's name and version), which are of no use at run time.
file(GLOB_RECURSE entries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.desktop")
if(entries)
  file(CHMOD ${entries} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_TOLVANE_STRIP} --remove-section=.comment --remove-section=.note
                          ${program}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CPACK_TOLVANE_STRIP} failed on ${program}: ${result}")
  endif()
endforeach()
