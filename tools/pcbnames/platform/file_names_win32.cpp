// The tool's paths are UTF-8 from the wide command line
// (command_line_win32.cpp); the library opens a file by the bytes of its name
// in the active code page, so a name that the code page cannot hold names no
// file for it, and a folder is refused with "Permission denied".
#include <windows.h>

#include <string>

#include "platform/file_names.h"

namespace pcbnames {

std::optional<std::string> encodingThatNamesFiles() {
  return "the active code page (" + std::to_string(GetACP()) + ")";
}

// The converted name is path itself in the code page, the file that its UTF-8
// names; the library's first attempt gave the system path's bytes, which it
// read in the code page, so that file's name is their UTF-8.
std::string nameOpened(const std::string& path, bool byConvertedPath) {
  if (byConvertedPath || GetACP() == CP_UTF8) return path;
  const int wideLength =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
  if (wideLength <= 0) return path;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.c_str(), -1, wide.data(), wideLength);
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return path;
  std::string name(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, name.data(), length, nullptr, nullptr);
  name.pop_back();  // the terminator
  return name;
}

bool namesFolder(const std::string& path) {
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, wide.data(), length);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace pcbnames
