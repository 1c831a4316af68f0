#include "support/config_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>

#include "Jornalix.h"
#include "support/utf8_to_ansi.h"

namespace pcbtrans {
namespace {

enum class FileKind { kMissing, kDirectory, kRegular, kOther };

FileKind describe(const char* path, std::uintmax_t& size) {
#ifdef _WIN32
  struct _stat64 info {};
  if (_stat64(path, &info) != 0) return FileKind::kMissing;
#else
  struct stat info {};
  if (::stat(path, &info) != 0) return FileKind::kMissing;
#endif
  if ((info.st_mode & S_IFMT) == S_IFDIR) return FileKind::kDirectory;
  if ((info.st_mode & S_IFMT) != S_IFREG) return FileKind::kOther;
  size = static_cast<std::uintmax_t>(info.st_size);
  return FileKind::kRegular;
}

// Opens stream on path. Some platforms let a directory be opened for reading
// and fail only later, when it is read; here it fails to open on all of them.
bool openForReading(std::ifstream& stream, const char* path, ConfigFile& file) {
  stream.open(path, std::ios::in);
  if (!stream.is_open()) return false;
  std::uintmax_t size = 0;
  const FileKind kind = describe(path, size);
  if (kind == FileKind::kDirectory) {
    stream.close();
    return false;
  }
  file.regular = kind == FileKind::kRegular;
  file.size = size;
  return true;
}

}  // namespace

bool openConfigFile(const char* configPath, ConfigFile& file) {
  const char* path = configPath != nullptr ? configPath : "";
  if (openForReading(file.stream, path, file)) return true;

  {
    const std::string converted = utf8ToAnsi(path);
    std::ifstream second;
    const bool opened = openForReading(second, converted.c_str(), file);
    // The moved-in stream replaces the failure state of the first attempt.
    file.stream = std::move(second);
    if (opened) return true;
  }

  const std::string tag = "transDefectEnumToString";
  const std::string message = "Open " + std::string(path) + " failed!";
  Jornalix::put(tag, message);
  return false;
}

}  // namespace pcbtrans
