# The newest entry of the package's changelog must be for the version being built.
# Usage: cmake -DCHANGELOG=... -DVERSION=... -P CheckChangelogVersion.cmake
file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
if(NOT first MATCHES "^tolvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the first line is not a changelog heading: ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is for ${CMAKE_MATCH_1}, the program is ${VERSION}: add an entry")
endif()
