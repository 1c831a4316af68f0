# Installation: the two libraries with their headers, the tool, a CMake
# package with the imported target pcbtrans::pcbtrans, and a pkg-config module.
include(CMakePackageConfigHelpers)

set(PCBTRANS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pcbtrans)

install(TARGETS pcbtrans Jornalix
  EXPORT pcbtransTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
)
if(TARGET pcbnames)
  install(TARGETS pcbnames RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/tools/pcbnames/pcbnames.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(EXPORT pcbtransTargets NAMESPACE pcbtrans:: DESTINATION ${PCBTRANS_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pcbtransConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pcbtransConfig.cmake INSTALL_DESTINATION ${PCBTRANS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pcbtransConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pcbtransConfig.cmake
              ${PROJECT_BINARY_DIR}/pcbtransConfigVersion.cmake
        DESTINATION ${PCBTRANS_CMAKE_DIR})

# The module finds its prefix from its own place, so that an installed tree
# can be moved (or installed with --prefix) and still be right.
file(RELATIVE_PATH PCBTRANS_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" PCBTRANS_PC_TO_PREFIX "${PCBTRANS_PC_TO_PREFIX}")
set(PCBTRANS_PC_PREFIX "\${pcfiledir}/${PCBTRANS_PC_TO_PREFIX}")
set(PCBTRANS_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
set(PCBTRANS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pcbtrans.pc.in ${PROJECT_BINARY_DIR}/pcbtrans.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pcbtrans.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
