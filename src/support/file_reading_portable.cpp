// file_reading.h by the standard library alone, for any standard library
// other than libstdc++ (Microsoft's in an MSVC build). The text is read
// through the stream as it is, in the parts the fast path asks for, so it is
// exactly what the stream gives on every platform. What it gives up:
// the file is described by its path, a second lookup that could find another
// file than the one opened; each read asks the stream for its position; on Windows the bytes come
// through the text-mode translation even where it would change nothing, and the read faults in the
// fresh pages of the buffer one by one.
#include <cerrno>
#include <filesystem>
#include <ios>
#include <system_error>

#include "support/file_reading.h"

namespace pcbtrans {

FileKind describeOpenFile(std::ifstream&, const char* path, std::uintmax_t& size) {
  std::error_code error;
  const std::filesystem::path name(path);
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error) return FileKind::kUnknown;
  if (std::filesystem::is_directory(status)) return FileKind::kDirectory;
  if (!std::filesystem::is_regular_file(status)) return FileKind::kOther;
  const std::uintmax_t length = std::filesystem::file_size(name, error);
  if (error) return FileKind::kUnknown;
  size = length;
  return FileKind::kRegular;
}

// A stream that raises a read error (libstdc++'s) drops the count of the bytes
// that its request had read before, so the position is taken before each
// request and after a failed one.
std::size_t readText(std::ifstream& stream, char* buffer, std::size_t size,
                     std::exception_ptr& failure) {
  std::streambuf& source = *stream.rdbuf();
  const std::streamoff start = source.pubseekoff(0, std::ios::cur, std::ios::in);
  try {
    const std::streamsize got = source.sgetn(buffer, static_cast<std::streamsize>(size));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  } catch (const std::ios_base::failure&) {
    const int error = errno;
    const std::streamoff reached = source.pubseekoff(0, std::ios::cur, std::ios::in);
    failure = readFailureOf(stream, error);
    return start >= 0 && reached > start ? static_cast<std::size_t>(reached - start) : 0;
  }
}

// The stream is moved to the end and back; in text mode the bytes come
// translated, which can only make the text's end shorter.
std::size_t readTextEnd(std::ifstream& stream, std::uintmax_t fileSize, char* buffer,
                        std::size_t size) {
  if (size > fileSize) return 0;
  std::streambuf& source = *stream.rdbuf();
  const std::streampos place = source.pubseekoff(0, std::ios::cur, std::ios::in);
  if (place == std::streampos(-1)) return 0;
  std::streamsize got = 0;
  try {
    if (source.pubseekoff(-static_cast<std::streamoff>(size), std::ios::end, std::ios::in) !=
        std::streampos(-1)) {
      got = source.sgetn(buffer, static_cast<std::streamsize>(size));
    }
  } catch (const std::ios_base::failure&) {
    got = 0;
  }
  const bool back = source.pubseekpos(place, std::ios::in) == place;
  return back && got > 0 ? static_cast<std::size_t>(got) : 0;
}

void prepareReadBuffer(char*, std::size_t) {}

// Whole at once, as on glibc: the costs of other platforms' reading have not
// been measured.
bool readsSmallFileInParts() {
  return false;
}

}  // namespace pcbtrans
