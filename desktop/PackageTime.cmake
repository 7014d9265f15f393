# Read by cpack as it starts: the package's time is the latest changelog entry's,
# unless SOURCE_DATE_EPOCH is set already. CPack's archives and dpkg-deb take
# their files' times from it.
if(CPACK_KIRMES_SOURCE_DATE_EPOCH AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KIRMES_SOURCE_DATE_EPOCH})
endif()
