# Compiles caller.cpp as a C++11 program without warnings, against the record
# folder RECORD and the headers in INCLUDE, with the settings that the file
# CASE gives: COMPILER, FLAGS, DEFINES (the caller's by hand), EXPECT (the
# messages the compiler must stop with; none: it must compile) and REJECT
# (messages that must not appear).
include(${CASE})
set(command ${COMPILER} ${FLAGS} -std=c++11 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
            -I${RECORD} -I${INCLUDE})
foreach(definition IN LISTS DEFINES)
  list(APPEND command -D${definition})
endforeach()
list(APPEND command ${CMAKE_CURRENT_LIST_DIR}/caller.cpp)
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
string(REPLACE ";" " " shown "${command}")

if(NOT EXPECT AND NOT status EQUAL 0)
  message(FATAL_ERROR "must compile, but did not:\n${shown}\n${output}")
endif()
if(EXPECT AND status EQUAL 0)
  message(FATAL_ERROR "must fail to compile, but compiled:\n${shown}")
endif()
foreach(message IN LISTS EXPECT)
  string(FIND "${output}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "failed without \"${message}\":\n${shown}\n${output}")
  endif()
endforeach()
foreach(message IN LISTS REJECT)
  string(FIND "${output}" "${message}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "failed with \"${message}\" as well:\n${shown}\n${output}")
  endif()
endforeach()
