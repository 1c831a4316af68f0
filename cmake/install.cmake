# Installation: the two libraries with their headers, the tool with its manual
# page, the example and the schema, a CMake package with the imported target
# pcbtrans::pcbtrans, and a pkg-config module. These rules are also what the
# packages hold (cmake/packaging.cmake): each file belongs to one component,
#   library      the shared library pcbtrans
#   development  its headers, link name, CMake package and pkg-config module
#   tool         pcbnames, its manual page, the example and the schema
#   logging      the stand-in logging component Jornalix, kept apart so that
#                it never comes with the library in place of the application's
# and the Windows ZIP holds them all, with the runtime DLLs they need.
include(CMakePackageConfigHelpers)

set(PCBTRANS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pcbtrans)
option(PCBTRANS_DEBIAN_LAYOUT
       "Install as the Debian packages lay out their files (per-package documentation, compressed manual page)"
       OFF)

# Where the example and the schema go: beside bin/ in the Windows folder, in
# the tool's documentation and data folders elsewhere.
if(WIN32)
  set(PCBTRANS_EXAMPLES_DIR examples)
  set(PCBTRANS_SCHEMA_DIR schema)
elseif(PCBTRANS_DEBIAN_LAYOUT)
  set(PCBTRANS_EXAMPLES_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pcbnames/examples)
  set(PCBTRANS_SCHEMA_DIR ${CMAKE_INSTALL_DATADIR}/pcbnames)
else()
  set(PCBTRANS_EXAMPLES_DIR ${CMAKE_INSTALL_DOCDIR}/examples)
  set(PCBTRANS_SCHEMA_DIR ${CMAKE_INSTALL_DATADIR}/pcbtrans)
endif()

# In a MinGW-w64 build every DLL that the binaries import and that is not part
# of Windows is installed beside them: the MinGW-w64 runtime, found in its
# folders (PCBTRANS_MINGW_RUNTIME_DIRS, set by cmake/mingw-w64.cmake) by
# CMake's runtime-dependency support. (An MSVC application brings its own
# runtime.)
set(PCBTRANS_RUNTIME_SET)
if(WIN32 AND PCBTRANS_MINGW_RUNTIME_DIRS)
  set(PCBTRANS_RUNTIME_SET RUNTIME_DEPENDENCY_SET pcbtrans_runtime)
endif()

install(TARGETS pcbtrans
  EXPORT pcbtransTargets
  ${PCBTRANS_RUNTIME_SET}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
          NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
)
install(TARGETS Jornalix
  EXPORT pcbtransTargets
  ${PCBTRANS_RUNTIME_SET}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT logging
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT logging
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT logging
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT logging
)
# The record of each configuration beside the headers (cmake/abi.cmake).
foreach(entry IN LISTS PCBTRANS_ABI_RECORDS)
  string(REGEX MATCH "^([^=]*)=(.*)$" matched "${entry}")
  set(only_config)
  if(CMAKE_MATCH_1)
    set(only_config CONFIGURATIONS ${CMAKE_MATCH_1})
  endif()
  install(FILES ${CMAKE_MATCH_2} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
          ${only_config})
endforeach()

if(TARGET pcbnames)
  install(TARGETS pcbnames ${PCBTRANS_RUNTIME_SET}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  set(manual_page ${PROJECT_SOURCE_DIR}/tools/pcbnames/pcbnames.1)
  if(PCBTRANS_DEBIAN_LAYOUT)
    # Debian's manual pages are compressed at the highest level, without a
    # time stamp, so that the package is the same on every build.
    set(compressed ${PROJECT_BINARY_DIR}/pcbnames.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND gzip -9nc ${manual_page} > ${compressed}
      DEPENDS ${manual_page} VERBATIM)
    add_custom_target(pcbnames_manual_page ALL DEPENDS ${compressed})
    set(manual_page ${compressed})
  endif()
  install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/defect-names.json
          DESTINATION ${PCBTRANS_EXAMPLES_DIR} COMPONENT tool)
  install(FILES ${PROJECT_SOURCE_DIR}/schema/defect-names.schema.json
          DESTINATION ${PCBTRANS_SCHEMA_DIR} COMPONENT tool)
endif()

if(PCBTRANS_RUNTIME_SET)
  # The MinGW-w64 runtime DLLs; the DLLs of Windows itself are never copied,
  # nor the project's own of either kind (pcbtransd.dll, jornalixd.dll for
  # Debug), which the rules above install. (Names are matched in lower case,
  # as Windows compares them.)
  install(RUNTIME_DEPENDENCY_SET pcbtrans_runtime
    DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
    DIRECTORIES ${PCBTRANS_MINGW_RUNTIME_DIRS}
    PRE_EXCLUDE_REGEXES [[^(pcbtrans|jornalix)d?\.dll$]] [[^api-ms-win-]] [[^ext-ms-]]
      [[^(advapi32|bcrypt|comctl32|comdlg32|crypt32|gdi32|kernel32|kernelbase|msvcrt|ntdll|ole32|oleaut32|rpcrt4|sechost|shell32|shlwapi|ucrtbase|user32|userenv|version|winmm|ws2_32)\.dll$]])
  # What the Windows folder says to the technician who unpacks it.
  string(REGEX MATCH "^[0-9]+" PCBTRANS_COMPILER_VERSION "${CMAKE_CXX_COMPILER_VERSION}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT tool)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/Jornalix-stand-in.txt
                 ${PROJECT_BINARY_DIR}/Jornalix-stand-in.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/Jornalix-stand-in.txt
          DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT logging)
endif()

install(EXPORT pcbtransTargets NAMESPACE pcbtrans:: DESTINATION ${PCBTRANS_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pcbtransConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pcbtransConfig.cmake INSTALL_DESTINATION ${PCBTRANS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pcbtransConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pcbtransConfig.cmake
              ${PROJECT_BINARY_DIR}/pcbtransConfigVersion.cmake
        DESTINATION ${PCBTRANS_CMAKE_DIR} COMPONENT development)

# The module finds its prefix from its own place, so that an installed tree
# can be moved (or installed with --prefix) and still be right. It is named
# as the library of its configuration is (pcbtrans.pc; pcbtransd.pc for
# Debug), so that both install into one prefix.
file(RELATIVE_PATH PCBTRANS_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" PCBTRANS_PC_TO_PREFIX "${PCBTRANS_PC_TO_PREFIX}")
set(PCBTRANS_PC_PREFIX "\${pcfiledir}/${PCBTRANS_PC_TO_PREFIX}")
set(PCBTRANS_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
set(PCBTRANS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pcbtrans.pc.in ${PROJECT_BINARY_DIR}/pcbtrans.pc.in @ONLY)
set(PCBTRANS_PC_FILE ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/$<TARGET_FILE_BASE_NAME:pcbtrans>.pc)
file(GENERATE OUTPUT ${PCBTRANS_PC_FILE} INPUT ${PROJECT_BINARY_DIR}/pcbtrans.pc.in)
install(FILES ${PCBTRANS_PC_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
