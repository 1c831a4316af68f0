// file_reading.h for Windows with libstdc++ (MinGW-w64): the open descriptor
// is asked, the bytes are read untranslated wherever text mode would change
// none of them, and fresh pages are touched before the read.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>

#include "support/file_reading.h"
#include "support/stream_descriptor.h"

namespace pcbtrans {
namespace {

std::size_t readThroughStream(std::ifstream& stream, char* buffer, std::size_t size) {
  const std::streamsize got = stream.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Whether bytes hold a carriage return or a Ctrl-Z, eight bytes at a time:
// the C runtime's memchr goes byte by byte, and a file is scanned whole.
bool holdsTranslatedByte(const char* bytes, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  // Whether any byte of word equals the byte repeated in pattern.
  const auto holds = [](std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t difference = word ^ pattern;
    return ((difference - kOnes) & ~difference & kHighs) != 0;
  };
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + at, sizeof word);
    if (holds(word, kOnes * '\r') || holds(word, kOnes * 0x1A)) return true;
  }
  for (; at < size; ++at) {
    if (bytes[at] == '\r' || bytes[at] == 0x1A) return true;
  }
  return false;
}

// Reads from the descriptor until size bytes or the end; false on an error.
bool readUntranslated(int descriptor, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const std::size_t chunk = std::min<std::size_t>(size - got, 1u << 30);
    const int read = _read(descriptor, buffer + got, static_cast<unsigned>(chunk));
    if (read < 0) return false;
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  return true;
}

}  // namespace

FileKind describeOpenFile(std::ifstream& stream, const char*, std::uintmax_t& size) {
  struct _stat64 status {};
  if (_fstat64(DescriptorOf::of(*stream.rdbuf()), &status) != 0) return FileKind::kUnknown;
  if ((status.st_mode & S_IFMT) == S_IFDIR) return FileKind::kDirectory;
  if ((status.st_mode & S_IFMT) != S_IFREG) return FileKind::kOther;
  size = static_cast<std::uintmax_t>(status.st_size);
  return FileKind::kRegular;
}

// Text mode changes a file's bytes only where they hold a carriage return
// (CR LF becomes LF) or a Ctrl-Z (the end of the text), and translating costs
// more than reading. So the bytes are read untranslated first, and read again
// through the stream only when they hold either; the stream has read nothing
// before, so it starts at the first byte with its text mode as it was.
std::size_t readWholeFile(std::ifstream& stream, char* buffer, std::size_t size) {
  const int descriptor = DescriptorOf::of(*stream.rdbuf());
  const int previousMode = _setmode(descriptor, _O_BINARY);
  if (previousMode == -1) return readThroughStream(stream, buffer, size);
  std::size_t got = 0;
  const bool read = readUntranslated(descriptor, buffer, size, got);
  _setmode(descriptor, previousMode);
  const bool translated = previousMode != _O_BINARY && holdsTranslatedByte(buffer, got);
  if (read && !translated) return got;
  if (_lseeki64(descriptor, 0, SEEK_SET) != 0) {
    throw std::ios_base::failure("cannot read the configuration file again from its start");
  }
  return readThroughStream(stream, buffer, size);
}

// A read into pages that were never touched costs more than touching each of
// them first.
void prepareReadBuffer(char* buffer, std::size_t size) {
  constexpr std::size_t kPage = 4096;
  for (std::size_t at = 0; at < size; at += kPage) buffer[at] = 0;
}

}  // namespace pcbtrans
