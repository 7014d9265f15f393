# Run by cpack on the files it has installed for the package, before it packages
# them: every folder and program gets mode 0755 and every other file 0644, as
# Debian's dh_fixperms leaves them. The folders an install makes follow the
# umask of the one who builds: under umask 077 they would be closed to every
# user but root, the desktop entry and the printing module with them.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  else()
    # A program is a file its owner may run.
    execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_a_program)
    if(not_a_program)
      file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    else()
      file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    endif()
  endif()
endforeach()
