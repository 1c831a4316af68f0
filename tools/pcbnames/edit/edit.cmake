# The editor of "pcbnames edit": its server, built on cpp-httplib's single
# header (scripts/httplib-header takes it from Debian's source package; no TLS,
# no compression), and its page, whose files are built into the tool.
find_path(PCBNAMES_HTTPLIB_INCLUDE httplib.h
  HINTS $ENV{PCBTRANS_HTTPLIB_DIR} /var/cache/pcbtrans/cpp-httplib
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT PCBNAMES_HTTPLIB_INCLUDE)
  message(FATAL_ERROR "pcbnames edit: no httplib.h; run scripts/httplib-header")
endif()
find_package(Threads REQUIRED)

set(PCBNAMES_PAGE_FILES
  ${CMAKE_CURRENT_SOURCE_DIR}/edit/page/index.html
  ${CMAKE_CURRENT_SOURCE_DIR}/edit/page/editor.css
  ${CMAKE_CURRENT_SOURCE_DIR}/edit/page/words.js
  ${CMAKE_CURRENT_SOURCE_DIR}/edit/page/editor.js)
set(PCBNAMES_PAGE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/edit/page_assets.cpp)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/edit)
string(REPLACE ";" "|" pcbnames_page_list "${PCBNAMES_PAGE_FILES}")
add_custom_command(OUTPUT ${PCBNAMES_PAGE_SOURCE}
  COMMAND ${CMAKE_COMMAND} "-DASSETS=${pcbnames_page_list}" -DOUTPUT=${PCBNAMES_PAGE_SOURCE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/edit/embed_assets.cmake
  DEPENDS ${PCBNAMES_PAGE_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/edit/embed_assets.cmake
  COMMENT "Building the page of pcbnames edit into the tool" VERBATIM)

target_sources(pcbnames_core PRIVATE
  edit/edit_server.cpp
  edit/edit_session.cpp
  edit/request_guard.cpp
  edit/table_view.cpp
  edit/text_edits.cpp
  edit/tool_pieces.cpp
  ${PCBNAMES_PAGE_SOURCE})
target_include_directories(pcbnames_core SYSTEM PRIVATE ${PCBNAMES_HTTPLIB_INCLUDE})
target_link_libraries(pcbnames_core PRIVATE Threads::Threads)
if(WIN32)
  target_sources(pcbnames_core PRIVATE edit/browser_win32.cpp)
  target_link_libraries(pcbnames_core PRIVATE ws2_32)
else()
  target_sources(pcbnames_core PRIVATE edit/browser_posix.cpp)
endif()
