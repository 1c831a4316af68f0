// file_reading.h by the standard library alone, for any standard library
// other than libstdc++ (Microsoft's in an MSVC build). The text is read
// through the stream as it is, in the parts the fast path asks for, so it is
// exactly what the stream gives on every platform. A regular file is told by
// its last bytes, read as it is described. What it gives up: a file that its
// end does not tell is described by its path, a second lookup that could find
// another file than the one opened; the stream is moved to read the file's
// end and back; on Windows the bytes come through the text-mode translation
// even where it would change nothing, and the read faults in the fresh pages
// of the buffer one by one.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ios>
#include <system_error>

#include "support/file_reading.h"

namespace pcbtrans {

namespace {

// One lookup tells and measures a regular file: file_size gives the size of
// a regular file, and libstdc++'s and libc++'s fail for anything else (a
// directory is not opened on Windows). Only where it fails is the path's
// status asked what it is.
FileKind kindByPath(const char* path, std::uintmax_t& size) {
  std::error_code error;
  const std::filesystem::path name(path);
  const std::uintmax_t length = std::filesystem::file_size(name, error);
  if (!error) {
    size = length;
    return FileKind::kRegular;
  }
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error) return FileKind::kUnknown;
  if (std::filesystem::is_directory(status)) return FileKind::kDirectory;
  return std::filesystem::is_regular_file(status) ? FileKind::kUnknown : FileKind::kOther;
}

// A file that the stream can be placed in, FileEnd::kBytes bytes before its
// end and past its start, and that gives bytes there is a regular file: a
// directory's read fails, and a device that can be placed at all is placed
// at its start. Its last bytes are kept for readTextEnd, and the stream is put
// back at its start. Cheaper than a lookup of the path, and what the fast
// path reads anyway.
bool describedByItsEnd(std::ifstream& stream, std::uintmax_t& size, FileEnd& end) {
  std::streambuf& source = *stream.rdbuf();
  constexpr auto kBack = static_cast<std::streamoff>(FileEnd::kBytes);
  const std::streampos at = source.pubseekoff(-kBack, std::ios::end, std::ios::in);
  if (at == std::streampos(-1)) return false;
  std::streamsize got = 0;
  if (at > std::streampos(0)) {
    try {
      got = source.sgetn(end.bytes.data(), kBack);
    } catch (const std::ios_base::failure&) {
      got = 0;
    }
  }
  const bool back = source.pubseekpos(std::streampos(0), std::ios::in) == std::streampos(0);
  if (!back || got <= 0) return false;
  end.size = static_cast<std::size_t>(got);
  size = static_cast<std::uintmax_t>(static_cast<std::streamoff>(at)) + FileEnd::kBytes;
  return true;
}

}  // namespace

FileKind describeOpenFile(std::ifstream& stream, const char* path, std::uintmax_t& size,
                          FileEnd& end) {
  end.size = 0;
  if (describedByItsEnd(stream, size, end)) return FileKind::kRegular;
  return kindByPath(path, size);
}

// A stream that raises a read error (libstdc++'s) drops the count of the bytes
// that its request had read before, so where one fails its position is taken:
// the bytes between where the request started (given, on a stream that does
// not translate) and there came.
std::size_t readText(std::ifstream& stream, std::uintmax_t given, char* buffer, std::size_t size,
                     std::exception_ptr& failure) {
  std::streambuf& source = *stream.rdbuf();
  try {
    const std::streamsize got = source.sgetn(buffer, static_cast<std::streamsize>(size));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  } catch (const std::ios_base::failure&) {
    const int error = errno;
    const std::streamoff reached = source.pubseekoff(0, std::ios::cur, std::ios::in);
    failure = readFailureOf(stream, error);
    const auto start = static_cast<std::streamoff>(given);
    return reached > start ? std::min(static_cast<std::size_t>(reached - start), size) : 0;
  }
}

// The stream is moved to the end and back to its start, where it stands
// before the first read; in text mode the bytes come translated, which can
// only make the text's end shorter.
std::size_t readTextEnd(std::ifstream& stream, std::uintmax_t fileSize, char* buffer,
                        std::size_t size) {
  if (size > fileSize) return 0;
  std::streambuf& source = *stream.rdbuf();
  std::streamsize got = 0;
  try {
    if (source.pubseekoff(-static_cast<std::streamoff>(size), std::ios::end, std::ios::in) !=
        std::streampos(-1)) {
      got = source.sgetn(buffer, static_cast<std::streamsize>(size));
    }
  } catch (const std::ios_base::failure&) {
    got = 0;
  }
  const bool back = source.pubseekpos(std::streampos(0), std::ios::in) == std::streampos(0);
  return back && got > 0 ? static_cast<std::size_t>(got) : 0;
}

void prepareReadBuffer(char*, std::size_t) {}

// Whole at once, as on glibc: the costs of other platforms' reading have not
// been measured.
bool readsSmallFileInParts() {
  return false;
}

}  // namespace pcbtrans
