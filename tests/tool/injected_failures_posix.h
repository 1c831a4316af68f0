// Failures of the system calls that writing a file makes, on demand, for the
// tests that run as root, where permission bits stop no write. The test
// program is linked with --wrap for each call below, so that the calls of
// its own objects (the writing library among them) come here first; with
// nothing armed each goes on to the C library unchanged. One set for the
// process: the tests that arm it run on one thread.
#ifndef PCBNAMES_TESTS_INJECTED_FAILURES_POSIX_H
#define PCBNAMES_TESTS_INJECTED_FAILURES_POSIX_H

#include <functional>
#include <string>
#include <vector>

namespace injected {

enum class Call {
  kCreate,  // open with O_CREAT
  kFchown,
  kFchmod,
  kWrite,
  kFsync,
  kClose,
  kRead,
  kLink,
  kRename,
  kRenameNoReplace,  // renameat2
  kSetAttribute,     // fsetxattr
};

struct Failure {
  Call call;
  int error;          // the errno that the call fails with; 0: it goes through
  int skip = 0;       // calls of that kind that go through first
  bool done = false;  // the call is made, then reported failed
  // What happens meanwhile, just before the call, such as another program
  // writing the file.
  std::function<void()> meanwhile = nullptr;
};

// Arms the failures for the scope of the object. With shortWrites, each write
// writes at most three bytes, as a write may.
class Injection {
 public:
  explicit Injection(std::vector<Failure> failures, bool shortWrites = false);
  ~Injection();
  Injection(const Injection&) = delete;
  Injection& operator=(const Injection&) = delete;
};

// A write to a regular file: its path, and its mode bits as the bytes went
// in.
struct Write {
  std::string path;
  unsigned mode;
};

// Records, for the scope of the object, what the calls were asked: the path
// of each descriptor put on the disk (fsync), and each write to a regular
// file. Works beside an Injection.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  std::vector<std::string> flushed() const;
  std::vector<Write> writes() const;
};

}  // namespace injected

#endif
