// file_reading.h for glibc with libstdc++: the open descriptor is asked and
// read, as the stream would read it for a request of many bytes (straight
// into the caller's buffer, which text mode leaves as it is), so that the
// bytes before a failed read are kept.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "support/file_reading.h"
#include "support/stream_descriptor.h"

namespace pcbtrans {

FileKind describeOpenFile(std::ifstream& stream, const char*, std::uintmax_t& size, FileEnd&) {
  struct stat status {};
  if (::fstat(DescriptorOf::of(*stream.rdbuf()), &status) != 0) return FileKind::kUnknown;
  if (S_ISDIR(status.st_mode)) return FileKind::kDirectory;
  if (!S_ISREG(status.st_mode)) return FileKind::kOther;
  size = static_cast<std::uintmax_t>(status.st_size);
  return FileKind::kRegular;
}

std::size_t readText(std::ifstream& stream, std::uintmax_t, char* buffer, std::size_t size,
                     std::exception_ptr& failure) {
  const int descriptor = DescriptorOf::of(*stream.rdbuf());
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read = ::read(descriptor, buffer + got, size - got);
    if (read > 0) {
      got += static_cast<std::size_t>(read);
    } else if (read == 0) {
      break;
    } else if (errno != EINTR) {
      failure = readFailureOf(stream, errno);
      break;
    }
  }
  return got;
}

std::size_t readTextEnd(std::ifstream& stream, std::uintmax_t fileSize, char* buffer,
                        std::size_t size) {
  if (size > fileSize) return 0;
  const auto from = static_cast<off_t>(fileSize - size);
  const ssize_t got = ::pread(DescriptorOf::of(*stream.rdbuf()), buffer, size, from);
  return got == static_cast<ssize_t>(size) ? size : 0;
}

void prepareReadBuffer(char*, std::size_t) {}

// A read costs little by the byte next to the parse that would then be
// saved, and one read more would cost an ordinary file's call measurably.
bool readsSmallFileInParts() {
  return false;
}

}  // namespace pcbtrans
