#include "append_file.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace jornalix {
namespace {

void createParentDirectory(const std::string& path) noexcept {
  try {
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
      std::error_code ignored;
      std::filesystem::create_directories(parent, ignored);
    }
  } catch (...) {
    // Building the path object can fail for lack of memory; the open below
    // then reports the missing directory.
  }
}

// Only a regular file takes entries: a pipe, a device or a console at the log
// path could block the caller or swallow the entry, and is skipped like any
// other failure to write.
#ifdef _WIN32
bool writeAppending(const std::string& path, const std::string& text) noexcept {
  const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = GetFileType(file) == FILE_TYPE_DISK &&
                  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}
#else
bool writeAppending(const std::string& path, const std::string& text) noexcept {
  // Opening a FIFO without a reader would wait for one; without blocking it
  // fails at once, and one with a reader is refused by the check below.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  struct stat status {};
  ssize_t written = -1;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    do {
      written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
  }
  ::close(fd);
  return written == static_cast<ssize_t>(text.size());
}
#endif

}  // namespace

bool appendToFile(const std::string& path, const std::string& text) noexcept {
  if (path.empty()) return false;
  createParentDirectory(path);
  return writeAppending(path, text);
}

}  // namespace jornalix
