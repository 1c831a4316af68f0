/*
 * Swaps the pointers through which the program calls Windows file functions, so that a test can
 * make a chosen call fail and see which flushes and renames were asked for. Each replacement wraps
 * the real call in a lambda, making, and asks failureFor whether this call is due to fail; meet
 * then decides if and when making runs. Injection and Recording only fill and reset the two
 * process-wide states that the replacements consult.
 */
#include "injected_failures_win32.h"

#include <utility>

namespace injected {
namespace {

struct Armed {
  std::vector<Failure> failures;
  // Indexed by the value of Call, so kMove must stay the last enumerator for the array to cover
  // them all.
  int seen[static_cast<int>(Call::kMove) + 1] = {};
};

Armed& armed() {
  static Armed state;
  return state;
}

struct Recorded {
  bool on = false;
  std::vector<std::string> flushed;
  std::vector<Move> moves;
};

Recorded& recorded() {
  static Recorded state;
  return state;
}

// The failure that this call of kind is to meet, or null.
const Failure* failureFor(Call call) {
  Armed& state = armed();
  // Unarmed, nothing is counted, so that tests on many threads may call in.
  if (state.failures.empty()) return nullptr;
  // Counted from 0 since arming: an entry with skip 1 meets the second call of its kind, and later
  // ones pass unless another entry names them.
  const int seen = state.seen[static_cast<int>(call)]++;
  for (const Failure& failure : state.failures) {
    if (failure.call == call && failure.skip == seen) return &failure;
  }
  return nullptr;
}

// Lets what happens meanwhile happen, then makes the call where the failure
// has no error or says that the call is done, and reports the failure.
template <typename Result, typename Making>
Result meet(const Failure& failure, Result failed, Making making) {
  if (failure.meanwhile) failure.meanwhile();
  if (failure.error == 0) return making();
  if (failure.done) making();
  // Set after meanwhile and the real call, since either may overwrite the last error.
  SetLastError(failure.error);
  // The caller supplies this value because the calls differ: CreateFileW fails with
  // INVALID_HANDLE_VALUE, the others with FALSE.
  return failed;
}

std::string utf8(const wchar_t* wide) {
  if (wide == nullptr) return {};
  // The length -1 makes the size include the terminating zero: "ab" gives 3, and the text is cut
  // back to 2 below. A failed conversion gives 0 and an empty name 1, and both return an empty
  // string.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

std::string nameOf(HANDLE file) {
  wchar_t name[4096];
  const DWORD size = GetFinalPathNameByHandleW(file, name, 4096, FILE_NAME_NORMALIZED);
  return size > 0 && size < 4096 ? utf8(name) : std::string();
}

}  // namespace

Injection::Injection(std::vector<Failure> failures) {
  armed() = Armed{std::move(failures), {}};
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
  // A copy, to be taken before the Recording ends, as its destructor empties the state.
  return recorded().flushed;
}

std::vector<Move> Recording::moves() const {
  return recorded().moves;
}

}  // namespace injected

using injected::Call;
using injected::failureFor;
using injected::meet;
using injected::recorded;

// The imports that the linker hands here (--wrap=__imp_NAME), and the real
// ones, which it gives the names __real___imp_NAME.
extern "C" {
// These are pointer variables, not functions: a call to an imported function goes through such a
// slot, so the types and WINAPI must match exactly.
extern HANDLE(WINAPI* __real___imp_CreateFileW)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                                DWORD, HANDLE);
extern BOOL(WINAPI* __real___imp_SetKernelObjectSecurity)(HANDLE, SECURITY_INFORMATION,
                                                          PSECURITY_DESCRIPTOR);
extern BOOL(WINAPI* __real___imp_WriteFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
extern BOOL(WINAPI* __real___imp_FlushFileBuffers)(HANDLE);
extern BOOL(WINAPI* __real___imp_CreateHardLinkW)(LPCWSTR, LPCWSTR, LPSECURITY_ATTRIBUTES);
extern BOOL(WINAPI* __real___imp_MoveFileExW)(LPCWSTR, LPCWSTR, DWORD);
}

namespace {

HANDLE WINAPI createFile(LPCWSTR name, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                         DWORD disposition, DWORD flags, HANDLE model) {
  const auto making = [&] {
    return __real___imp_CreateFileW(name, access, sharing, security, disposition, flags, model);
  };
  // Opens with another disposition are neither counted nor failed, so skip numbers only the
  // creating calls.
  if (disposition == CREATE_NEW) {
    if (const auto* failure = failureFor(Call::kCreate)) {
      return meet(*failure, INVALID_HANDLE_VALUE, making);
    }
  }
  return making();
}

BOOL WINAPI setKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION what,
                                    PSECURITY_DESCRIPTOR descriptor) {
  const auto making = [&] {
    return __real___imp_SetKernelObjectSecurity(object, what, descriptor);
  };
  if (const auto* failure = failureFor(Call::kSetSecurity)) return meet(*failure, FALSE, making);
  return making();
}

BOOL WINAPI writeFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                      LPOVERLAPPED overlapped) {
  const auto making = [&] {
    return __real___imp_WriteFile(file, bytes, size, written, overlapped);
  };
  // On a failure without done, nothing here sets the count behind written; with done, the real
  // call may have set it although FALSE is returned.
  if (const auto* failure = failureFor(Call::kWrite)) return meet(*failure, FALSE, making);
  return making();
}

BOOL WINAPI flushFileBuffers(HANDLE file) {
  // Noted before the failure is looked up, so a flush that fails is listed too.
  if (recorded().on) recorded().flushed.push_back(injected::nameOf(file));
  const auto making = [&] { return __real___imp_FlushFileBuffers(file); };
  if (const auto* failure = failureFor(Call::kFlush)) return meet(*failure, FALSE, making);
  return making();
}

BOOL WINAPI createHardLink(LPCWSTR link, LPCWSTR existing, LPSECURITY_ATTRIBUTES security) {
  const auto making = [&] { return __real___imp_CreateHardLinkW(link, existing, security); };
  if (const auto* failure = failureFor(Call::kLink)) return meet(*failure, FALSE, making);
  return making();
}

BOOL WINAPI moveFile(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (recorded().on) {
    // A null name is recorded as an empty string. The entry shows what was asked, whether or not
    // the move succeeds.
    recorded().moves.push_back({injected::utf8(from), injected::utf8(to), flags});
  }
  const auto making = [&] { return __real___imp_MoveFileExW(from, to, flags); };
  if (const auto* failure = failureFor(Call::kMove)) return meet(*failure, FALSE, making);
  return making();
}

}  // namespace

extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier): the names the linker asks for
HANDLE(WINAPI* __wrap___imp_CreateFileW)
(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) = createFile;
// Initialised with a function's address, a constant, so the slot is filled before any constructor
// of a static object can call through it.
BOOL(WINAPI* __wrap___imp_SetKernelObjectSecurity)
(HANDLE, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) = setKernelObjectSecurity;
BOOL(WINAPI* __wrap___imp_WriteFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = writeFile;
BOOL(WINAPI* __wrap___imp_FlushFileBuffers)(HANDLE) = flushFileBuffers;
BOOL(WINAPI* __wrap___imp_CreateHardLinkW)
(LPCWSTR, LPCWSTR, LPSECURITY_ATTRIBUTES) = createHardLink;
BOOL(WINAPI* __wrap___imp_MoveFileExW)(LPCWSTR, LPCWSTR, DWORD) = moveFile;
// NOLINTEND(bugprone-reserved-identifier)
}
