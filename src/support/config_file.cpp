#include "support/config_file.h"

#include <cerrno>
#include <string>
#include <utility>

#include "support/file_reading.h"
#include "support/utf8_to_ansi.h"

namespace pcbtrans {
namespace {

// Opens stream on path; on failure sets error to why. Some platforms let a
// directory be opened for reading and fail only later, when it is read; here
// it fails to open on all of them.
bool openForReading(std::ifstream& stream, const char* path, ConfigFile& file,
                    std::error_code& error) {
  errno = 0;
  stream.open(path, std::ios::in);
  if (!stream.is_open()) {
    error = errno != 0 ? std::error_code(errno, std::generic_category()) : std::error_code();
    return false;
  }
  std::uintmax_t size = 0;
  const FileKind kind = describeOpenFile(stream, path, size, file.end);
  if (kind == FileKind::kDirectory) {
    stream.close();
    error = std::make_error_code(std::errc::is_a_directory);
    return false;
  }
  file.regular = kind == FileKind::kRegular;
  file.size = kind == FileKind::kRegular ? size : 0;
  return true;
}

}  // namespace

bool openConfigFile(const char* configPath, ConfigFile& file, OpenFailure& failure) {
  const char* path = configPath != nullptr ? configPath : "";
  failure = OpenFailure{};
  file.byConvertedPath = false;
  if (openForReading(file.stream, path, file, failure.first)) return true;

  const std::string converted = utf8ToAnsi(path);
  failure.converted = !converted.empty() || path[0] == '\0';
  std::ifstream second;
  const bool opened = openForReading(second, converted.c_str(), file, failure.second);
  // The moved-in stream replaces the failure state of the first attempt.
  file.stream = std::move(second);
  file.byConvertedPath = opened;
  if (opened) failure = OpenFailure{};
  return opened;
}

bool openConfigFile(const char* configPath, ConfigFile& file, std::error_code& firstError) {
  OpenFailure failure;
  const bool opened = openConfigFile(configPath, file, failure);
  firstError = failure.first;
  return opened;
}

}  // namespace pcbtrans
