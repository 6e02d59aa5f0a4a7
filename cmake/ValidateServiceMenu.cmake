# Runs desktop-file-validate on a KDE service menu, which is a desktop entry of type Service.
# The validator knows that type but allows MimeType and Actions only in applications, while a
# service menu is made of exactly those two keys: its complaints about them are expected and
# dropped here. Anything else it says (a syntax error, a missing Name, an action without its
# group, ...) fails the check.
# Usage: cmake -DVALIDATOR=... -DFILE=... -P ValidateServiceMenu.cmake
execute_process(COMMAND ${VALIDATOR} ${FILE}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
if(result MATCHES "[^0-9]")
  message(FATAL_ERROR "cannot run ${VALIDATOR}: ${result}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(left "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "error: key \"(MimeType|Actions)\" is present in group \"Desktop Entry\", but the type is \"Service\" while this key is only valid for type \"Application\"$")
    continue()
  endif()
  string(APPEND left "${line}\n")
endforeach()
if(NOT left STREQUAL "")
  message(FATAL_ERROR "${left}")
endif()
message(STATUS "${FILE}: only the expected remarks on MimeType and Actions of a Service")
