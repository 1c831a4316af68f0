#include "standard_output.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace pcbnames {
namespace {

constexpr int kOutputLost = 2;

// Closing a second descriptor of the output makes file systems that defer
// write errors (such as NFS) report them, while standard output itself stays
// open for whatever the runtime still flushes at exit.
int closeDuplicate() {
#ifdef _WIN32
  const int duplicate = _dup(_fileno(stdout));
  if (duplicate < 0) return 0;
  return _close(duplicate) == 0 ? 0 : errno;
#else
  const int duplicate = ::dup(STDOUT_FILENO);
  if (duplicate < 0) return 0;
  return ::close(duplicate) == 0 ? 0 : errno;
#endif
}

#ifdef _WIN32
// The console behind file, if it is one. Anything else is switched to binary
// mode, so that a line ends in "\n" as on every other system.
void* consoleOf(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0) return handle;
  _setmode(_fileno(file), _O_BINARY);
  return nullptr;
}

// Length of the longest prefix of text that ends on a whole UTF-8 sequence.
std::size_t wholeSequences(const std::string& text) {
  std::size_t end = text.size();
  std::size_t back = 0;
  while (back < end && back < 4 &&
         (static_cast<unsigned char>(text[end - 1 - back]) & 0xC0) == 0x80) {
    ++back;
  }
  if (back == end) return end;
  const auto lead = static_cast<unsigned char>(text[end - 1 - back]);
  const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return needed > back + 1 ? end - 1 - back : end;
}
#else
void* consoleOf(std::FILE*) {
  return nullptr;
}
#endif

}  // namespace

StandardOutput::Buffer::Buffer(std::FILE* file) : file_(file), console_(consoleOf(file)) {}

void StandardOutput::Buffer::recordFailure() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

// Writes the pending text up to its last line break, or all of it (but for a
// cut UTF-8 sequence at its end).
bool StandardOutput::Buffer::writeToConsole(bool all) {
#ifdef _WIN32
  std::size_t length = all ? pending_.size() : pending_.rfind('\n') + 1;
  if (length == 0 || length > pending_.size()) return true;
  length = std::min(length, wholeSequences(pending_));
  const int size = static_cast<int>(length);
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, wide.data(), wideLength);
  pending_.erase(0, length);
  DWORD written = 0;
  if (WriteConsoleW(static_cast<HANDLE>(console_), wide.data(), static_cast<DWORD>(wide.size()),
                    &written, nullptr) != 0) {
    return true;
  }
  errno = EIO;
  recordFailure();
  return false;
#else
  (void)all;
  return true;
#endif
}

bool StandardOutput::Buffer::put(const char* text, std::size_t count) {
  if (error_ != 0) return false;
  if (console_ != nullptr) {
    pending_.append(text, count);
    return writeToConsole(false);
  }
  errno = 0;
  if (std::fwrite(text, 1, count, file_) == count) return true;
  recordFailure();
  return false;
}

StandardOutput::Buffer::int_type StandardOutput::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return put(&byte, 1) ? c : traits_type::eof();
}

std::streamsize StandardOutput::Buffer::xsputn(const char* text, std::streamsize count) {
  return put(text, static_cast<std::size_t>(count)) ? count : 0;
}

int StandardOutput::Buffer::sync() {
  if (error_ != 0) return -1;
  if (console_ != nullptr) return writeToConsole(true) ? 0 : -1;
  errno = 0;
  if (std::fflush(file_) == 0) return 0;
  recordFailure();
  return -1;
}

StandardOutput::StandardOutput()
    : output_(stdout),
      errors_(stderr),
      previousOutput_(std::cout.rdbuf(&output_)),
      previousErrors_(std::cerr.rdbuf(&errors_)) {}

StandardOutput::~StandardOutput() {
  std::cout.rdbuf(previousOutput_);
  std::cerr.rdbuf(previousErrors_);
}

int StandardOutput::finish(int exitCode) {
  std::cout.flush();
  const int error = output_.error() != 0 ? output_.error() : closeDuplicate();
  if (error == 0) return exitCode;
  std::cerr << "pcbnames: cannot write the output: " << std::generic_category().message(error)
            << '\n';
  std::cerr.flush();
  return kOutputLost;
}

}  // namespace pcbnames
