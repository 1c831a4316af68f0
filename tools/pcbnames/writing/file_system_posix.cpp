// file_system.h on Linux: descriptors, fsync, and rename(2), which replaces
// a name in one step; renameat2 for a rename that must not replace.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>

#include "writing/file_system.h"

namespace pcbnames::file_system {
namespace {

// A write or read of more than this is split, as Linux does anyway.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

std::error_code lastError() {
  return {errno, std::generic_category()};
}

}  // namespace

NewFile::~NewFile() {
  close();
}

void NewFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

std::error_code NewFile::create(const std::string& path) {
  close();
  // The mode that the umask then narrows, as for any new file.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return lastError();
  handle_ = descriptor;
  return {};
}

std::error_code NewFile::takePermissionsOf(const std::string& model) {
  struct stat status {};
  if (::stat(model.c_str(), &status) != 0) return errno == ENOENT ? std::error_code() : lastError();
  const int descriptor = static_cast<int>(handle_);
  // Owner and group first, as changing them may clear the set-ID bits. A
  // process that may not give its file away keeps it: the mode bits still
  // say who may read and write it.
  if (::fchown(descriptor, status.st_uid, status.st_gid) != 0 && errno != EPERM) {
    return lastError();
  }
  if (::fchmod(descriptor, status.st_mode & 07777) != 0) return lastError();
  return {};
}

std::error_code NewFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written =
        ::write(static_cast<int>(handle_), bytes.data(), std::min(bytes.size(), kLargestTransfer));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return lastError();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code NewFile::flushAndClose() {
  const int descriptor = static_cast<int>(handle_);
  handle_ = -1;
  if (::fsync(descriptor) != 0) {
    const std::error_code error = lastError();
    ::close(descriptor);
    return error;
  }
  // Linux releases the descriptor even when close reports EINTR.
  if (::close(descriptor) != 0 && errno != EINTR) return lastError();
  return {};
}

namespace {

// Closes a descriptor however the reading ends, a failed allocation too.
struct ClosedAtEnd {
  int descriptor;
  ~ClosedAtEnd() { ::close(descriptor); }
};

std::error_code readToEnd(int descriptor, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return lastError();
    if (got == 0) return {};
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::error_code readWholeFile(const std::string& path, std::string& bytes, ReadFacts* facts) {
  bytes.clear();
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return lastError();
  const ClosedAtEnd closer{descriptor};
  // A folder opens for reading on Linux, and fails only at the first read.
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  if (facts != nullptr) {
    facts->opened = true;
    facts->regular = S_ISREG(status.st_mode);
  }
  return readToEnd(descriptor, bytes);
}

std::error_code readStandardInput(std::string& bytes) {
  bytes.clear();
  return readToEnd(STDIN_FILENO, bytes);
}

std::error_code addHardLink(const std::string& existing, const std::string& link) {
  return ::link(existing.c_str(), link.c_str()) == 0 ? std::error_code() : lastError();
}

bool lacksHardLinks(std::error_code error) {
  // EPERM is what link(2) gives on a file system without hard links (FAT).
  return error == std::errc::operation_not_permitted ||
         error == std::errc::operation_not_supported || error == std::errc::too_many_links;
}

// The folder's permissions decide, which the rename meets.
std::error_code checkReplaceable(const std::string&) {
  return {};
}

std::error_code renameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code renameToFreeName(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0
             ? std::error_code()
             : lastError();
}

std::error_code removeFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
}

void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace pcbnames::file_system
