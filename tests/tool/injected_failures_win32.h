// Failures of the Windows calls that writing a file makes, on demand, as
// injected_failures_posix.h gives them on Linux: the test program is linked
// with --wrap for the import of each call below (__imp_CreateFileW and the
// others), so that the calls of its own objects (the writing library among
// them) come here first; with nothing armed each goes on to Windows
// unchanged. One set for the process: the tests that arm it run on one
// thread.
#ifndef PCBNAMES_TESTS_INJECTED_FAILURES_WIN32_H
#define PCBNAMES_TESTS_INJECTED_FAILURES_WIN32_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace injected {

enum class Call {
  kCreate,       // CreateFileW with CREATE_NEW
  kSetSecurity,  // SetKernelObjectSecurity
  kWrite,        // WriteFile
  kFlush,        // FlushFileBuffers
  kLink,         // CreateHardLinkW
  kMove,         // MoveFileExW
};

struct Failure {
  Call call;
  DWORD error;        // the error that the call fails with; 0: it goes through
  int skip = 0;       // calls of that kind that go through first
  bool done = false;  // the call is made, then reported failed
  // What happens meanwhile, just before the call, such as another program
  // taking a name.
  std::function<void()> meanwhile = nullptr;
};

// Arms the failures for the scope of the object.
class Injection {
 public:
  explicit Injection(std::vector<Failure> failures);
  ~Injection();
  Injection(const Injection&) = delete;
  Injection& operator=(const Injection&) = delete;
};

// A rename as MoveFileExW was asked it: the names in UTF-8, and the flags.
struct Move {
  std::string from;
  std::string to;
  DWORD flags;
};

// Records, for the scope of the object, what the calls were asked: the name
// of each file put on the disk (FlushFileBuffers), and each rename. Works
// beside an Injection.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  std::vector<std::string> flushed() const;
  std::vector<Move> moves() const;
};

}  // namespace injected

#endif
