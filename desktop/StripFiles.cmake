# Run by cpack on the files it has installed for the package, before it packages
# them: strips the ELF files as Debian's dh_strip does and puts their debug
# information into the package kirmes-dbgsym, which it writes beside the package.
# CPack's own debug package cannot stand in: its md5sums name the files by the
# folder they were staged in, which also makes two builds differ.
#
# Each file's debug information goes, compressed, to
# /usr/lib/debug/.build-id/<first two digits>/<rest>.debug of the debug package,
# where gdb finds it by the build id; the file itself loses its symbols and the
# notes of the compiler and linker (.comment, .note.gnu.gold-version) and keeps
# a link to its debug file.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(debug_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}-dbgsym")
file(REMOVE_RECURSE "${debug_root}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed: ${output}")
  endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
list(SORT files)
set(build_ids)
foreach(file IN LISTS files)
  if(IS_SYMLINK "${root}/${file}")
    continue()
  endif()
  file(READ "${root}/${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_KIRMES_READELF}" -n "${root}/${file}" OUTPUT_VARIABLE notes)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${file} has no build id")
  endif()
  set(debug_file "usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  list(APPEND build_ids "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  get_filename_component(debug_folder "${debug_root}/${debug_file}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_folder}")
  run("${CPACK_KIRMES_OBJCOPY}" --only-keep-debug --compress-debug-sections "${root}/${file}" "${debug_root}/${debug_file}")
  # Shared objects keep what relocation needs, as dh_strip strips them.
  set(unneeded)
  if(file MATCHES "\\.so(\\.|$)")
    set(unneeded --strip-unneeded)
  endif()
  run("${CPACK_KIRMES_STRIP}" --remove-section=.comment --remove-section=.note
    --remove-section=.note.gnu.gold-version ${unneeded} "${root}/${file}")
  run("${CPACK_KIRMES_OBJCOPY}" "--add-gnu-debuglink=${debug_root}/${debug_file}" "${root}/${file}")
endforeach()
if(NOT build_ids)
  return()
endif()

# The debug package, as debhelper makes one: its documents are the program's
# (a link), it depends on the very version of the package it belongs to, and
# its files' times are the package's (dpkg-deb honours SOURCE_DATE_EPOCH).
set(name "${CPACK_PACKAGE_NAME}")
set(version "${CPACK_PACKAGE_VERSION}")
file(MAKE_DIRECTORY "${debug_root}/usr/share/doc" "${debug_root}/DEBIAN")
file(GLOB_RECURSE debug_files LIST_DIRECTORIES false RELATIVE "${debug_root}" "${debug_root}/usr/lib/*")
list(SORT debug_files)
set(md5sums "")
set(bytes 0)
foreach(file IN LISTS debug_files)
  file(MD5 "${debug_root}/${file}" sum)
  string(APPEND md5sums "${sum}  ${file}\n")
  file(SIZE "${debug_root}/${file}" size)
  math(EXPR bytes "${bytes} + (${size} + 1023) / 1024 * 1024")
endforeach()
math(EXPR kilobytes "${bytes} / 1024")
list(SORT build_ids)
list(JOIN build_ids " " build_ids)
file(WRITE "${debug_root}/DEBIAN/md5sums" "${md5sums}")
file(WRITE "${debug_root}/DEBIAN/control" "Package: ${name}-dbgsym
Source: ${name}
Version: ${version}
Auto-Built-Package: debug-symbols
Architecture: ${CPACK_KIRMES_ARCHITECTURE}
Maintainer: ${CPACK_PACKAGE_CONTACT}
Installed-Size: ${kilobytes}
Depends: ${name} (= ${version})
Section: debug
Priority: optional
Description: debug symbols for ${name}
Build-Ids: ${build_ids}
")
file(CHMOD_RECURSE "${debug_root}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CREATE_LINK "${name}" "${debug_root}/usr/share/doc/${name}-dbgsym" SYMBOLIC)
file(MAKE_DIRECTORY "${CPACK_PACKAGE_DIRECTORY}")
run("${CPACK_KIRMES_DPKG_DEB}" --root-owner-group --build "${debug_root}"
  "${CPACK_PACKAGE_DIRECTORY}/${name}-dbgsym_${version}_${CPACK_KIRMES_ARCHITECTURE}.ddeb")
message(STATUS "debug symbols: ${CPACK_PACKAGE_DIRECTORY}/${name}-dbgsym_${version}_${CPACK_KIRMES_ARCHITECTURE}.ddeb")
