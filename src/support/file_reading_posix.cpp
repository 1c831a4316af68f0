// file_reading.h for glibc with libstdc++: the open descriptor is asked, and
// the stream reads the bytes, which text mode leaves as they are (a read of
// many bytes goes past the stream's buffer, straight into the caller's).
#include <sys/stat.h>
#include <sys/types.h>

#include "support/file_reading.h"
#include "support/stream_descriptor.h"

namespace pcbtrans {

FileKind describeOpenFile(std::ifstream& stream, const char*, std::uintmax_t& size) {
  struct stat status {};
  if (::fstat(DescriptorOf::of(*stream.rdbuf()), &status) != 0) return FileKind::kUnknown;
  if (S_ISDIR(status.st_mode)) return FileKind::kDirectory;
  if (!S_ISREG(status.st_mode)) return FileKind::kOther;
  size = static_cast<std::uintmax_t>(status.st_size);
  return FileKind::kRegular;
}

std::size_t readText(std::ifstream& stream, char* buffer, std::size_t size) {
  const std::streamsize got = stream.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void prepareReadBuffer(char*, std::size_t) {}

}  // namespace pcbtrans
