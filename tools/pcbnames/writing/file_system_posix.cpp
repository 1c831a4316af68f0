// file_system.h on Linux: descriptors, fsync, and rename(2), which replaces
// a name in one step; renameat2 for a rename that must not replace; the
// extended attributes copied by name; signal handlers that remove the
// temporary file.
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "writing/file_system.h"

namespace pcbnames::file_system {
namespace {

// A write or read of more than this is split, as Linux does anyway.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

std::error_code lastError() {
  return {errno, std::generic_category()};
}

// The extended attributes that say who may use a file and how it is
// labelled: its access ACL, the user's own, and security labels. The
// kernel's own (trusted.*, a folder's default ACL) are not the file's to
// give.
constexpr std::string_view kAccessAcl = "system.posix_acl_access";

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool isCopiedAttribute(std::string_view name) {
  return name == kAccessAcl || startsWith(name, "user.") || startsWith(name, "security.");
}

// What a call of the listxattr or getxattr kind gives, its buffer grown
// until the answer fits (it may grow meanwhile).
template <typename Call>
std::error_code answerOf(Call call, std::string& answer) {
  for (;;) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return lastError();
    answer.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = call(answer.data(), answer.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return lastError();
    answer.resize(static_cast<std::size_t>(got));
    return {};
  }
}

// The names of the attributes that listing gives; none where the file
// system has no extended attributes.
template <typename Listing>
std::error_code attributeNames(Listing listing, std::vector<std::string>& names) {
  names.clear();
  std::string list;
  if (const auto error = answerOf(listing, list)) {
    return error == std::errc::operation_not_supported ? std::error_code() : error;
  }
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find('\0', at), list.size());
    names.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return {};
}

// Gives the file open at descriptor the copied attributes of the file at
// model, and takes from it those of them that model lacks (an ACL taken from
// the folder's default ACL, say). An attribute already as it should be is
// left, so that a label the system gave alike needs no privilege.
std::error_code copyAttributes(const std::string& model, int descriptor) {
  std::vector<std::string> wanted;
  std::vector<std::string> present;
  if (const auto error = attributeNames(
          [&](char* list, std::size_t size) { return ::listxattr(model.c_str(), list, size); },
          wanted)) {
    return error;
  }
  if (const auto error = attributeNames(
          [&](char* list, std::size_t size) { return ::flistxattr(descriptor, list, size); },
          present)) {
    return error;
  }
  for (const std::string& name : present) {
    if (name == kAccessAcl || startsWith(name, "user.")) {
      if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
          ::fremovexattr(descriptor, name.c_str()) != 0 && errno != ENODATA) {
        return lastError();
      }
    }
  }
  std::string value;
  std::string current;
  for (const std::string& name : wanted) {
    if (!isCopiedAttribute(name)) continue;
    if (const auto error = answerOf(
            [&](char* buffer, std::size_t size) {
              return ::getxattr(model.c_str(), name.c_str(), buffer, size);
            },
            value)) {
      if (error == std::errc::no_message_available) continue;  // removed meanwhile
      return error;
    }
    const auto unread = answerOf(
        [&](char* buffer, std::size_t size) {
          return ::fgetxattr(descriptor, name.c_str(), buffer, size);
        },
        current);
    if (!unread && current == value) continue;
    if (::fsetxattr(descriptor, name.c_str(), value.data(), value.size(), 0) != 0) {
      return lastError();
    }
  }
  return {};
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
  // Where the file has an ACL, the group bits are its mask, which the ACL
  // copied next sets again with the entries it limits.
  if (::fchmod(descriptor, status.st_mode & 07777) != 0) return lastError();
  return copyAttributes(model, descriptor);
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
  // A regular file's size, known ahead, spares the growth that would hold up
  // to twice the file while it is read.
  if (S_ISREG(status.st_mode) && status.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(status.st_size));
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

namespace {

// The name of a user or group by a lookup of the getpwuid_r kind, or its
// number where it has none.
template <typename Entry, typename Lookup, typename Name>
std::string nameOrNumber(unsigned number, Lookup lookup, Name name) {
  std::vector<char> buffer(1024);
  for (;;) {
    Entry entry{};
    Entry* found = nullptr;
    const int error = lookup(number, &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return error == 0 && found != nullptr ? std::string(name(entry)) : std::to_string(number);
  }
}

}  // namespace

std::string ownerOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return nameOrNumber<struct passwd>(status.st_uid, ::getpwuid_r,
                                     [](const struct passwd& user) { return user.pw_name; }) +
         ':' +
         nameOrNumber<struct group>(status.st_gid, ::getgrgid_r,
                                    [](const struct group& group) { return group.gr_name; });
}

std::string_view folderSeparators() {
  return "/";
}

std::size_t longestNameBeside(const std::string& path) {
  constexpr long kUsual = 255;
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return static_cast<std::size_t>(longest > 0 ? longest : kUsual);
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

namespace {

// The files that a stopping signal removes. Kept where the signal handler
// can reach them, which is nowhere but here; constant-initialized, so that
// nothing runs before main. A slot's path is read only while armed is set.
constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = static_cast<int>(std::size(kStoppingSignals));
constexpr int kKeptFiles = 4;

struct KeptFile {
  std::atomic<bool> taken{false};
  std::atomic<bool> armed{false};
  char path[PATH_MAX] = {};
};

struct StoppingRemoval {
  KeptFile files[kKeptFiles];
  std::mutex installing;  // never taken by the handler
  int users = 0;
  struct sigaction previous[kSignalCount] = {};
};

StoppingRemoval& stoppingRemoval() {
  static StoppingRemoval removal;
  return removal;
}

// Removes the kept files with async-signal-safe calls alone, then gives the
// signal its disposition from before and raises it again, so that it stops
// the process as it would have (or reaches the program's own handler).
extern "C" void removeKeptFilesAndStop(int signal) {
  const int saved = errno;
  StoppingRemoval& removal = stoppingRemoval();
  for (KeptFile& file : removal.files) {
    if (file.armed.load()) ::unlink(file.path);
  }
  for (int i = 0; i < kSignalCount; ++i) {
    if (kStoppingSignals[i] == signal) ::sigaction(signal, &removal.previous[i], nullptr);
  }
  ::raise(signal);
  errno = saved;
}

// The handler for each stopping signal that the program does not ignore
// (nohup's SIGHUP stays ignored), while any file is kept.
void installHandlers(StoppingRemoval& removal) {
  const std::lock_guard<std::mutex> lock(removal.installing);
  if (removal.users++ > 0) return;
  struct sigaction handler {};
  handler.sa_handler = removeKeptFilesAndStop;
  sigemptyset(&handler.sa_mask);
  for (const int signal : kStoppingSignals) sigaddset(&handler.sa_mask, signal);
  for (int i = 0; i < kSignalCount; ++i) {
    ::sigaction(kStoppingSignals[i], nullptr, &removal.previous[i]);
    if (removal.previous[i].sa_handler != SIG_IGN) {
      ::sigaction(kStoppingSignals[i], &handler, nullptr);
    }
  }
}

void restoreHandlers(StoppingRemoval& removal) {
  const std::lock_guard<std::mutex> lock(removal.installing);
  if (--removal.users > 0) return;
  for (int i = 0; i < kSignalCount; ++i) {
    ::sigaction(kStoppingSignals[i], &removal.previous[i], nullptr);
  }
}

}  // namespace

RemovedWhenStopped::~RemovedWhenStopped() {
  release();
}

void RemovedWhenStopped::keep(const std::string& path) {
  release();
  if (path.size() >= PATH_MAX) return;
  StoppingRemoval& removal = stoppingRemoval();
  for (int slot = 0; slot < kKeptFiles; ++slot) {
    KeptFile& file = removal.files[slot];
    bool free = false;
    if (!file.taken.compare_exchange_strong(free, true)) continue;
    std::memcpy(file.path, path.c_str(), path.size() + 1);
    installHandlers(removal);
    file.armed.store(true);
    slot_ = slot;
    return;
  }
}

void RemovedWhenStopped::release() {
  if (slot_ < 0) return;
  StoppingRemoval& removal = stoppingRemoval();
  KeptFile& file = removal.files[slot_];
  file.armed.store(false);
  restoreHandlers(removal);
  file.taken.store(false);
  slot_ = -1;
}

}  // namespace pcbnames::file_system
