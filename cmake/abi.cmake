# The std::string of a caller must be laid out as the library's, and nothing at
# link time says so when Microsoft's _ITERATOR_DEBUG_LEVEL differs. The build
# therefore records the standard library it compiles with in pcbtrans_abi.h,
# installed beside pcbtrans.h, which compares every caller's with it.
#
# The record is read from a probe program built with the flags of each build
# configuration (a multi-configuration generator gets one header per
# configuration), by the same detection that pcbtrans_abi.h applies to a
# caller. The library's own sources include pcbtrans.h, so a record that did
# not match their compilation would stop the build.
set(PCBTRANS_ABI_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/pcbtrans_abi.h.in)
set(PCBTRANS_ABI_PROBE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/abi_probe.cpp)
# By their numbers in pcbtrans_abi.h.in.
set(PCBTRANS_ABI_STDLIBS OTHER LIBSTDCXX LIBCXX MICROSOFT)

# Writes a pcbtrans_abi.h that records the standard library stdlib (one of
# PCBTRANS_ABI_STDLIBS) and _ITERATOR_DEBUG_LEVEL level (-1: none).
function(pcbtrans_write_abi_header path stdlib level)
  set(names_OTHER "a standard library that pcbtrans_abi.h does not tell apart")
  set(names_LIBSTDCXX "libstdc++")
  set(names_LIBCXX "libc++")
  set(names_MICROSOFT "Microsoft's standard library")
  set(PCBTRANS_ABI_DESCRIPTION "${names_${stdlib}}")
  if(NOT level EQUAL -1)
    string(APPEND PCBTRANS_ABI_DESCRIPTION ", _ITERATOR_DEBUG_LEVEL ${level}")
  endif()
  set(PCBTRANS_ABI_STDLIB ${stdlib})
  set(PCBTRANS_ABI_ITERATOR_DEBUG_LEVEL ${level})
  configure_file(${PCBTRANS_ABI_TEMPLATE} ${path} @ONLY)
endfunction()

# Records in folder/pcbtrans_abi.h what the configuration config compiles with,
# and sets PCBTRANS_ABI_BUILT_STDLIB to its standard library.
function(pcbtrans_record_abi config folder)
  set(probe ${PROJECT_BINARY_DIR}/abi-probe)
  pcbtrans_write_abi_header(${probe}/include/pcbtrans_abi.h OTHER -1)
  set(CMAKE_TRY_COMPILE_CONFIGURATION "${config}")
  try_compile(built ${probe}/build-${config} ${PCBTRANS_ABI_PROBE_SOURCE}
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${probe}/include"
    COPY_FILE ${probe}/probe-${config}.bin
    OUTPUT_VARIABLE log)
  if(built)
    file(STRINGS ${probe}/probe-${config}.bin found LIMIT_COUNT 1
         REGEX "PCBTRANS_ABI_PROBE stdlib=[0-9]+ level=-?[0-9]+ end")
  endif()
  if(NOT found MATCHES "stdlib=([0-9]+) level=(-?[0-9]+)")
    message(FATAL_ERROR "pcbtrans: the standard library probe gave no record:\n${log}")
  endif()
  list(GET PCBTRANS_ABI_STDLIBS ${CMAKE_MATCH_1} stdlib)
  set(level ${CMAKE_MATCH_2})
  pcbtrans_write_abi_header(${folder}/pcbtrans_abi.h ${stdlib} ${level})
  set(PCBTRANS_ABI_BUILT_STDLIB ${stdlib} PARENT_SCOPE)
  message(STATUS "pcbtrans: ${folder}/pcbtrans_abi.h records standard library ${stdlib}, "
                 "_ITERATOR_DEBUG_LEVEL ${level}")
endfunction()

get_property(PCBTRANS_MULTI_CONFIG GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(PCBTRANS_MULTI_CONFIG)
  foreach(config ${CMAKE_CONFIGURATION_TYPES})
    pcbtrans_record_abi(${config} ${PROJECT_BINARY_DIR}/abi/${config})
  endforeach()
  set(PCBTRANS_ABI_INCLUDE_DIR ${PROJECT_BINARY_DIR}/abi/$<CONFIG>)
else()
  pcbtrans_record_abi("${CMAKE_BUILD_TYPE}" ${PROJECT_BINARY_DIR}/abi)
  set(PCBTRANS_ABI_INCLUDE_DIR ${PROJECT_BINARY_DIR}/abi)
endif()

# Every target of the tree finds the record beside the source include/.
include_directories(${PCBTRANS_ABI_INCLUDE_DIR})
