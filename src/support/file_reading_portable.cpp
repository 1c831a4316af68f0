// file_reading.h by the standard library alone, for any standard library
// other than libstdc++ (Microsoft's in an MSVC build). The text is read
// through the stream as it is, in the parts the fast path asks for, so it is
// exactly what the stream gives on every platform. What it gives up:
// the file is described by its path, a second lookup that could find another
// file than the one opened; on Windows the bytes come through the text-mode
// translation even where it would change nothing, and the read faults in the
// fresh pages of the buffer one by one.
#include <filesystem>
#include <system_error>

#include "support/file_reading.h"

namespace pcbtrans {

FileKind describeOpenFile(std::ifstream&, const char* path, std::uintmax_t& size) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return FileKind::kUnknown;
  if (std::filesystem::is_directory(status)) return FileKind::kDirectory;
  if (!std::filesystem::is_regular_file(status)) return FileKind::kOther;
  const std::uintmax_t length = std::filesystem::file_size(path, error);
  if (error) return FileKind::kUnknown;
  size = length;
  return FileKind::kRegular;
}

std::size_t readText(std::ifstream& stream, char* buffer, std::size_t size) {
  const std::streamsize got = stream.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void prepareReadBuffer(char*, std::size_t) {}

}  // namespace pcbtrans
