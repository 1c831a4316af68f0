/*
 * Takes the place of system calls so that a test can make a chosen one fail and see which flushes
 * and writes were asked for. A wrapper asks failureFor whether its call is due to fail; if so,
 * meet plays the failure out, otherwise the __real_ function runs. Injection and Recording hold
 * nothing themselves: they fill and reset two process-wide states that the wrappers read. Flushes
 * and writes are recorded before a failure is looked up, so failed ones appear too.
 */
#include "injected_failures_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <string>
#include <utility>

namespace injected {
namespace {

struct Armed {
  std::vector<Failure> failures;
  // One counter for each kind, indexed by the value of Call. kSetAttribute must stay the last
  // enumerator, or a later kind would count past the end.
  int seen[static_cast<int>(Call::kSetAttribute) + 1] = {};
  bool shortWrites = false;
};

Armed& armed() {
  static Armed state;
  return state;
}

struct Recorded {
  bool on = false;
  std::vector<std::string> flushed;
  std::vector<Write> writes;
};

Recorded& recorded() {
  static Recorded state;
  return state;
}

// The path that descriptor was opened by, as the kernel keeps it.
std::string pathOf(int descriptor) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  // readlink writes no terminating zero, so the returned size bounds the string. A failure gives
  // an empty path.
  const ssize_t size = ::readlink(link.c_str(), path, sizeof path);
  return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
}

void recordFlush(int descriptor) {
  if (recorded().on) recorded().flushed.push_back(pathOf(descriptor));
}

void recordWrite(int descriptor) {
  struct stat status {};
  if (!recorded().on || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
  // The mask drops the file type and keeps the other mode bits: 0100644 is recorded as 0644.
  recorded().writes.push_back({pathOf(descriptor), static_cast<unsigned>(status.st_mode & 07777)});
}

// The failure that this call of kind is to meet, or null.
const Failure* failureFor(Call call) {
  Armed& state = armed();
  // Unarmed, nothing is counted, so that tests on many threads may call in.
  if (state.failures.empty()) return nullptr;
  // The count rises whether or not a failure matches. With skip 2, the calls that see 0 and 1 pass
  // and the third meets the failure. Two failures in a row take two entries, skip 0 and skip 1.
  const int seen = state.seen[static_cast<int>(call)]++;
  for (const Failure& failure : state.failures) {
    // The pointer leads into the armed vector, and meet still reads it after meanwhile has run, so
    // meanwhile must not create or destroy an Injection.
    if (failure.call == call && failure.skip == seen) return &failure;
  }
  return nullptr;
}

// Lets what happens meanwhile happen, then makes the call where the failure
// has no error or says that the call is done, and reports the failure.
template <typename Result, typename Making>
Result meet(const Failure& failure, Making making) {
  if (failure.meanwhile) failure.meanwhile();
  if (failure.error == 0) return making();
  if (failure.done) making();
  // Set last, because meanwhile and the real call may both change errno.
  errno = failure.error;
  return static_cast<Result>(-1);
}

}  // namespace

Injection::Injection(std::vector<Failure> failures, bool shortWrites) {
  // Replaces the whole state, so counting restarts at zero. Injections do not stack: the end of an
  // inner one leaves nothing armed.
  armed() = Armed{std::move(failures), {}, shortWrites};
}

Injection::~Injection() {
  armed() = Armed{};
}

Recording::Recording() {
  recorded() = Recorded{true, {}, {}};
}

Recording::~Recording() {
  recorded() = Recorded{};
}

std::vector<std::string> Recording::flushed() const {
  return recorded().flushed;
}

std::vector<Write> Recording::writes() const {
  return recorded().writes;
}

}  // namespace injected

using injected::Call;
using injected::failureFor;
using injected::recordFlush;
using injected::recordWrite;

// The wrappers are seen from the whole program: in a sanitizer's build the
// linker matches the calls of shared libraries (libJornalix's write) with
// them too, which it refuses for hidden symbols.
extern "C" {
#pragma GCC visibility push(default)

// The linker binds the __real_ names to the C library. A plain open called from here would come
// back to __wrap_open.
int __real_open(const char* path, int flags, ...);
int __real_fchown(int descriptor, uid_t owner, gid_t group);
int __real_fchmod(int descriptor, mode_t mode);
ssize_t __real_write(int descriptor, const void* bytes, size_t size);
int __real_fsync(int descriptor);
int __real_close(int descriptor);
ssize_t __real_read(int descriptor, void* bytes, size_t size);
int __real_link(const char* existing, const char* link);
int __real_rename(const char* from, const char* to);
int __real_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags);
int __real_fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags);

int __wrap_open(const char* path, int flags, ...) {
  int mode = 0;
  // The mode argument is read only with O_CREAT, since reading an absent one is undefined. Opens
  // without the flag are not counted, so skip numbers only creating opens.
  if ((flags & O_CREAT) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, int);
    va_end(arguments);
    if (const auto* failure = failureFor(Call::kCreate)) {
      return injected::meet<int>(*failure, [&] { return __real_open(path, flags, mode); });
    }
  }
  return __real_open(path, flags, mode);
}

int __wrap_fchown(int descriptor, uid_t owner, gid_t group) {
  if (const auto* failure = failureFor(Call::kFchown)) {
    return injected::meet<int>(*failure, [&] { return __real_fchown(descriptor, owner, group); });
  }
  return __real_fchown(descriptor, owner, group);
}

int __wrap_fchmod(int descriptor, mode_t mode) {
  if (const auto* failure = failureFor(Call::kFchmod)) {
    return injected::meet<int>(*failure, [&] { return __real_fchmod(descriptor, mode); });
  }
  return __real_fchmod(descriptor, mode);
}

ssize_t __wrap_write(int descriptor, const void* bytes, size_t size) {
  recordWrite(descriptor);
  if (const auto* failure = failureFor(Call::kWrite)) {
    return injected::meet<ssize_t>(*failure, [&] { return __real_write(descriptor, bytes, size); });
  }
  // Ten bytes take a looping caller four calls, of 3, 3, 3 and 1. With failures armed, each counts
  // as a kWrite, so skip 2 strikes after six bytes.
  if (injected::armed().shortWrites && size > 3) size = 3;
  return __real_write(descriptor, bytes, size);
}

int __wrap_fsync(int descriptor) {
  recordFlush(descriptor);
  if (const auto* failure = failureFor(Call::kFsync)) {
    return injected::meet<int>(*failure, [&] { return __real_fsync(descriptor); });
  }
  return __real_fsync(descriptor);
}

int __wrap_close(int descriptor) {
  // An error without done leaves the descriptor open, since the real close is not reached; with
  // done it is closed although the caller gets -1.
  if (const auto* failure = failureFor(Call::kClose)) {
    return injected::meet<int>(*failure, [&] { return __real_close(descriptor); });
  }
  return __real_close(descriptor);
}

ssize_t __wrap_read(int descriptor, void* bytes, size_t size) {
  if (const auto* failure = failureFor(Call::kRead)) {
    return injected::meet<ssize_t>(*failure, [&] { return __real_read(descriptor, bytes, size); });
  }
  return __real_read(descriptor, bytes, size);
}

int __wrap_link(const char* existing, const char* link) {
  if (const auto* failure = failureFor(Call::kLink)) {
    return injected::meet<int>(*failure, [&] { return __real_link(existing, link); });
  }
  return __real_link(existing, link);
}

int __wrap_rename(const char* from, const char* to) {
  if (const auto* failure = failureFor(Call::kRename)) {
    return injected::meet<int>(*failure, [&] { return __real_rename(from, to); });
  }
  return __real_rename(from, to);
}

int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags) {
  if (const auto* failure = failureFor(Call::kRenameNoReplace)) {
    return injected::meet<int>(
        *failure, [&] { return __real_renameat2(fromFolder, from, toFolder, to, flags); });
  }
  return __real_renameat2(fromFolder, from, toFolder, to, flags);
}

int __wrap_fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags) {
  if (const auto* failure = failureFor(Call::kSetAttribute)) {
    return injected::meet<int>(
        *failure, [&] { return __real_fsetxattr(descriptor, name, value, size, flags); });
  }
  return __real_fsetxattr(descriptor, name, value, size, flags);
}

#pragma GCC visibility pop
}  // extern "C"
