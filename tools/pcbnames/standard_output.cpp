#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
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

}  // namespace

void StandardOutput::Buffer::recordFailure() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

bool StandardOutput::Buffer::put(const char* text, std::size_t count) {
  if (error_ != 0) return false;
  errno = 0;
  if (std::fwrite(text, 1, count, stdout) == count) return true;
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
  errno = 0;
  if (std::fflush(stdout) == 0) return 0;
  recordFailure();
  return -1;
}

StandardOutput::StandardOutput() : previous_(std::cout.rdbuf(&buffer_)) {}

StandardOutput::~StandardOutput() {
  std::cout.rdbuf(previous_);
}

int StandardOutput::finish(int exitCode) {
  std::cout.flush();
  const int error = buffer_.error() != 0 ? buffer_.error() : closeDuplicate();
  if (error == 0) return exitCode;
  std::cerr << "pcbnames: cannot write the output: " << std::generic_category().message(error)
            << '\n';
  return kOutputLost;
}

}  // namespace pcbnames
