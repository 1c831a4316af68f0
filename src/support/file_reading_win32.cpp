// file_reading.h for Windows with libstdc++ (MinGW-w64): the open descriptor
// is asked, the bytes are read untranslated once and given the text-mode
// translation here, and fresh pages are touched before the read.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>

#include "support/file_reading.h"
#include "support/stream_descriptor.h"

namespace pcbtrans {
namespace {

constexpr char kCtrlZ = 0x1A;
// "\r\n\r\n\r\n\r\n" read as a little-endian word.
constexpr std::uint64_t kFourCrLfPairs = 0x0A0D0A0D0A0D0A0Du;

// Through the stream itself; a read error that it raises is kept for the
// caller, after the bytes before it, whose count the raising read drops.
std::size_t readThroughStream(std::ifstream& stream, char* buffer, std::size_t size,
                              std::exception_ptr& failure) {
  const int descriptor = DescriptorOf::of(*stream.rdbuf());
  const __int64 start = _telli64(descriptor);
  try {
    const std::streamsize got = stream.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  } catch (const std::ios_base::failure&) {
    const int error = errno;
    const __int64 reached = _telli64(descriptor);
    failure = readFailureOf(stream, error);
    return start >= 0 && reached > start ? static_cast<std::size_t>(reached - start) : 0;
  }
}

// Whether an eight-byte word holds a carriage return or a Ctrl-Z.
bool holdsTranslatedByte(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto holds = [](std::uint64_t bytes, std::uint64_t pattern) {
    const std::uint64_t difference = bytes ^ pattern;
    return ((difference - kOnes) & ~difference & kHighs) != 0;
  };
  return holds(word, kOnes * '\r') || holds(word, kOnes * kCtrlZ);
}

// Reads from the descriptor until size bytes or the end, got counting them;
// false on an error.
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

// What a carriage return that ends the bytes read stands for: the byte after
// it is read, and a line feed there makes the pair one line feed; any other
// byte is left for the next read.
char resolveLastReturn(int descriptor) {
  char next = 0;
  const int read = _read(descriptor, &next, 1);
  if (read == 1 && next == '\n') return '\n';
  if (read == 1) _lseeki64(descriptor, -1, SEEK_CUR);
  return '\r';
}

struct Translated {
  std::size_t size = 0;
  bool ended = false;  // a Ctrl-Z ended the text
};

// Gives the size bytes at text the text-mode translation, in place.
Translated translate(int descriptor, char* text, std::size_t size) {
  Translated result;
  std::size_t from = 0;
  std::size_t to = 0;
  while (from < size) {
    if (from + sizeof(std::uint64_t) <= size) {
      std::uint64_t word = 0;
      std::memcpy(&word, text + from, sizeof word);
      if (!holdsTranslatedByte(word)) {
        if (to != from) std::memcpy(text + to, &word, sizeof word);
        from += sizeof word;
        to += sizeof word;
        continue;
      }
      // Four CR LF pairs, as blank lines are, become four LFs at once.
      if (word == kFourCrLfPairs) {
        std::memset(text + to, '\n', sizeof word / 2);
        from += sizeof word;
        to += sizeof word / 2;
        continue;
      }
    }
    const char byte = text[from];
    if (byte == kCtrlZ) {
      result.ended = true;
      break;
    }
    ++from;
    if (byte != '\r') {
      text[to++] = byte;
    } else if (from == size) {
      text[to++] = resolveLastReturn(descriptor);
    } else if (text[from] != '\n') {
      text[to++] = '\r';
    }
  }
  result.size = to;
  return result;
}

}  // namespace

FileKind describeOpenFile(std::ifstream& stream, const char*, std::uintmax_t& size, FileEnd&) {
  struct _stat64 status {};
  if (_fstat64(DescriptorOf::of(*stream.rdbuf()), &status) != 0) return FileKind::kUnknown;
  if ((status.st_mode & S_IFMT) == S_IFDIR) return FileKind::kDirectory;
  if ((status.st_mode & S_IFMT) != S_IFREG) return FileKind::kOther;
  size = static_cast<std::uintmax_t>(status.st_size);
  return FileKind::kRegular;
}

// The C runtime's text mode, which the stream reads through, costs more than
// an untranslated read, so the bytes are read untranslated and translated
// here as Microsoft's runtimes (msvcrt, the UCRT) and Wine's msvcrt translate
// them: a CR LF pair becomes LF wherever it falls, a pair split by the end of
// the runtime's read included (the runtime reads the byte after a CR that
// ends its buffer), a CR before any other byte or at the end of the file
// stays, and the first Ctrl-Z ends the text. The translation depends on no
// read boundary, so one read of any size gives what the stream gives. Where
// the descriptor cannot be switched to untranslated reading, the stream reads
// itself; where a read fails, the bytes before it are kept and the stream is
// asked for what it raises there.
std::size_t readText(std::ifstream& stream, std::uintmax_t, char* buffer, std::size_t size,
                     std::exception_ptr& failure) {
  const int descriptor = DescriptorOf::of(*stream.rdbuf());
  const int previousMode = _setmode(descriptor, _O_BINARY);
  if (previousMode == -1) return readThroughStream(stream, buffer, size, failure);
  const bool textMode = previousMode != _O_BINARY;
  std::size_t kept = 0;
  int error = 0;
  while (kept < size) {
    const std::size_t wanted = size - kept;
    std::size_t got = 0;
    const bool read = readUntranslated(descriptor, buffer + kept, wanted, got);
    if (!read) error = errno != 0 ? errno : EIO;
    if (!textMode) {
      kept += got;
      break;
    }
    const Translated text = translate(descriptor, buffer + kept, got);
    kept += text.size;
    if (!read || text.ended || got < wanted) break;
  }
  _setmode(descriptor, previousMode);
  if (error != 0) failure = readFailureOf(stream, error);
  return kept;
}

// The descriptor is moved to the end and back, and read untranslated there.
std::size_t readTextEnd(std::ifstream& stream, std::uintmax_t fileSize, char* buffer,
                        std::size_t size) {
  if (size > fileSize) return 0;
  const int descriptor = DescriptorOf::of(*stream.rdbuf());
  const __int64 place = _telli64(descriptor);
  if (place < 0) return 0;
  const int previousMode = _setmode(descriptor, _O_BINARY);
  if (previousMode == -1) return 0;
  std::size_t got = 0;
  const bool read = _lseeki64(descriptor, -static_cast<__int64>(size), SEEK_END) >= 0 &&
                    readUntranslated(descriptor, buffer, size, got) && got == size;
  const bool back = _lseeki64(descriptor, place, SEEK_SET) == place;
  _setmode(descriptor, previousMode);
  return read && back ? size : 0;
}

// A read into pages that were never touched costs more than touching each of
// them first.
void prepareReadBuffer(char* buffer, std::size_t size) {
  constexpr std::size_t kPage = 4096;
  for (std::size_t at = 0; at < size; at += kPage) buffer[at] = 0;
}

// Each byte read and translated costs about as much as its parse, so that
// reading bytes after the first value costs more than the one read more of
// an ordinary file.
bool readsSmallFileInParts() {
  return true;
}

}  // namespace pcbtrans
