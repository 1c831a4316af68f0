# Writes the standardized variation sequences of Unicode's
# StandardizedVariants.txt as C++ table rows, one {base, selector} pair a
# line, sorted so that the tool can search them. Run by CMake in script mode:
#   cmake -DINPUT=StandardizedVariants.txt -DOUTPUT=rows.inc -P this file
file(STRINGS "${INPUT}" lines REGEX "^[0-9A-F]+ [0-9A-F]+;")
set(rows "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+) ([0-9A-F]+);" pair "${line}")
  # Zero-padded to six digits, so that sorting the texts sorts the numbers.
  string(LENGTH "${CMAKE_MATCH_1}" base_length)
  string(LENGTH "${CMAKE_MATCH_2}" selector_length)
  math(EXPR base_padding "6 - ${base_length}")
  math(EXPR selector_padding "6 - ${selector_length}")
  string(REPEAT "0" ${base_padding} base_zeros)
  string(REPEAT "0" ${selector_padding} selector_zeros)
  list(APPEND rows "{0x${base_zeros}${CMAKE_MATCH_1}, 0x${selector_zeros}${CMAKE_MATCH_2}},")
endforeach()
if(NOT rows)
  message(FATAL_ERROR "no variation sequence read from ${INPUT}")
endif()
list(SORT rows)
list(REMOVE_DUPLICATES rows)
list(JOIN rows "\n" text)
file(WRITE "${OUTPUT}" "// Generated from ${INPUT} at build time.\n${text}\n")
