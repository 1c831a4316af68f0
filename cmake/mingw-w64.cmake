# Cross build for 64-bit Windows with MinGW-w64 (the POSIX thread model, for
# std::thread and std::mutex). Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PCBTRANS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PCBTRANS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PCBTRANS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PCBTRANS_MINGW_TRIPLE}-windres)

# The MinGW-w64 runtime, and the prefix where scripts/cross-simdjson installs
# simdjson cross-built from Debian's source package.
set(CMAKE_FIND_ROOT_PATH /usr/${PCBTRANS_MINGW_TRIPLE} /usr/local/${PCBTRANS_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)

# The DLLs of the MinGW-w64 runtime (libstdc++, libgcc, winpthreads), where
# the install rules find the ones that the binaries import, read from their
# import tables with the cross objdump.
set(PCBTRANS_MINGW_RUNTIME_DIRS
    /usr/lib/gcc/${PCBTRANS_MINGW_TRIPLE}/12-posix /usr/${PCBTRANS_MINGW_TRIPLE}/lib)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${PCBTRANS_MINGW_TRIPLE}-objdump)
