# Formats a manual page the way lintian does and fails on any warning of man or groff.
# Usage: cmake -DMAN=... -DFILE=... -P CheckManPage.cmake
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANROFFSEQ} "")
set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${FILE}
                OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${FILE} (exit ${result}):\n${warnings}")
endif()
