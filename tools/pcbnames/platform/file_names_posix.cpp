// File names are bytes: the library's conversion of a UTF-8 path to the
// locale's character set is only a second try.
#include <sys/stat.h>

#include "platform/file_names.h"
#include "support/utf8_to_ansi.h"

namespace pcbnames {

std::optional<std::string> encodingThatNamesFiles() {
  return std::nullopt;
}

// The converted name is the bytes that the library's second attempt gave the
// system: the path in the locale's character set.
std::string nameOpened(const std::string& path, bool byConvertedPath) {
  return byConvertedPath ? pcbtrans::utf8ToAnsi(path.c_str()) : path;
}

bool namesFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace pcbnames
