// The platform's part of reading the configuration file. Each implementation
// provides the four functions below, with these guarantees:
// - describeOpenFile: what the file that stream has just opened (by path)
//   is: a directory, a regular file with its length, something else, or
//   kUnknown where the platform cannot tell. Where it reads the file's last
//   FileEnd::kBytes bytes to tell (the portable reading), it keeps what they
//   gave in end, as readTextEnd gives them; it leaves the stream at the
//   text's start.
// - readText: reads the next size bytes of the open stream's text, exactly as
//   its text mode gives them, and returns how many came: fewer only where the
//   text ends or a read fails. Called again, it goes on where it stopped.
//   Where a read fails, it sets failure to the exception that the stream
//   raises when its reading asks for the bytes there (readFailureOf), and
//   raises nothing itself. given is how many bytes the calls before gave
//   (0 at the first).
// - readTextEnd: reads the last size bytes of the file, whose length is
//   fileSize, into buffer, as the file holds them or, where it reads through
//   the text mode, translated (then fewer may come); called before the first
//   readText, it leaves the stream at the text's start; returns how many
//   came, 0 where it cannot. A failure there is no read of the text and
//   raises nothing.
// - prepareReadBuffer: makes fresh memory of size bytes ready to be read into;
//   it may write anything there.
// - readsSmallFileInParts: whether a small file that will most likely be read
//   to its end is best read in a first part and then the rest, rather than
//   whole at once: where each byte read costs more than the one read more
//   that an ordinary file then needs, so that a file whose first value ends
//   in its first part is read no further.
// file_reading_posix.cpp serves glibc with libstdc++, file_reading_win32.cpp
// Windows with libstdc++ (MinGW-w64), file_reading_portable.cpp any other
// standard library (Microsoft's); src/CMakeLists.txt chooses one.
#ifndef PCBTRANS_SRC_SUPPORT_FILE_READING_H
#define PCBTRANS_SRC_SUPPORT_FILE_READING_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>

#include "support/config_file.h"

namespace pcbtrans {

enum class FileKind { kUnknown, kDirectory, kRegular, kOther };

// size is set for a regular file only.
FileKind describeOpenFile(std::ifstream& stream, const char* path, std::uintmax_t& size,
                          FileEnd& end);

std::size_t readText(std::ifstream& stream, std::uintmax_t given, char* buffer, std::size_t size,
                     std::exception_ptr& failure);

std::size_t readTextEnd(std::ifstream& stream, std::uintmax_t fileSize, char* buffer,
                        std::size_t size);

void prepareReadBuffer(char* buffer, std::size_t size);

bool readsSmallFileInParts();

// What the stream raises when its reading asks for the bytes at the place
// where a read of its file has just failed with error: it is asked to read
// there once more, and raises what it raises (libstdc++'s
// "basic_filebuf::underflow error reading the file", as stream extraction
// meets it). Where that read succeeds after all, a failure with error.
// Shared by every implementation (read_failure.cpp).
std::exception_ptr readFailureOf(std::ifstream& stream, int error);

}  // namespace pcbtrans

#endif
