#include "support/config_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>
#include <utility>

#include "Jornalix.h"
#include "support/stream_descriptor.h"
#include "support/utf8_to_ansi.h"

namespace pcbtrans {
namespace {

enum class FileKind { kMissing, kDirectory, kRegular, kOther };

#ifdef _WIN32
using FileStatus = struct _stat64;
#else
using FileStatus = struct stat;
#endif

#ifdef __GLIBCXX__
#ifdef _WIN32
bool statusOf(std::ifstream& stream, const char*, FileStatus& status) {
  return _fstat64(DescriptorOf::of(*stream.rdbuf()), &status) == 0;
}
#else
bool statusOf(std::ifstream& stream, const char*, FileStatus& status) {
  return ::fstat(DescriptorOf::of(*stream.rdbuf()), &status) == 0;
}
#endif
#elif defined(_WIN32)
bool statusOf(std::ifstream&, const char* path, FileStatus& status) {
  return _stat64(path, &status) == 0;
}
#else
bool statusOf(std::ifstream&, const char* path, FileStatus& status) {
  return ::stat(path, &status) == 0;
}
#endif

FileKind describe(std::ifstream& stream, const char* path, std::uintmax_t& size) {
  FileStatus status{};
  if (!statusOf(stream, path, status)) return FileKind::kMissing;
  if ((status.st_mode & S_IFMT) == S_IFDIR) return FileKind::kDirectory;
  if ((status.st_mode & S_IFMT) != S_IFREG) return FileKind::kOther;
  size = static_cast<std::uintmax_t>(status.st_size);
  return FileKind::kRegular;
}

// Opens stream on path; on failure sets error to its errno value. Some
// platforms let a directory be opened for reading and fail only later, when
// it is read; here it fails to open on all of them.
bool openForReading(std::ifstream& stream, const char* path, ConfigFile& file, int& error) {
  errno = 0;
  stream.open(path, std::ios::in);
  if (!stream.is_open()) {
    error = errno;
    return false;
  }
  std::uintmax_t size = 0;
  const FileKind kind = describe(stream, path, size);
  if (kind == FileKind::kDirectory) {
    stream.close();
    error = EISDIR;
    return false;
  }
  file.regular = kind == FileKind::kRegular;
  file.size = size;
  return true;
}

}  // namespace

bool openConfigStream(const char* configPath, ConfigFile& file) {
  const char* path = configPath != nullptr ? configPath : "";
  int firstError = 0;
  if (openForReading(file.stream, path, file, firstError)) return true;

  const std::string converted = utf8ToAnsi(path);
  std::ifstream second;
  int secondError = 0;
  const bool opened = openForReading(second, converted.c_str(), file, secondError);
  // The moved-in stream replaces the failure state of the first attempt.
  file.stream = std::move(second);
  if (!opened) file.openError = firstError;
  return opened;
}

bool openConfigFile(const char* configPath, ConfigFile& file) {
  if (openConfigStream(configPath, file)) return true;
  const char* path = configPath != nullptr ? configPath : "";
  const std::string tag = "transDefectEnumToString";
  const std::string message = "Open " + std::string(path) + " failed!";
  Jornalix::put(tag, message);
  return false;
}

}  // namespace pcbtrans
