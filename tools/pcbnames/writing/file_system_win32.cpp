// file_system.h on Windows: the wide-character functions on UTF-16 names, so
// that no name passes through the ANSI code page; FlushFileBuffers; and
// MoveFileExW, which renames in one step, with MOVEFILE_WRITE_THROUGH so that
// it returns once the rename is on the disk. ReplaceFileW is not used: where
// its last rename fails the replaced file may be left under no name at all
// (it is renamed out of the way first, under Wine deleted), and a backup name
// of its own is overwritten. The access control list is copied by
// GetFileSecurityW and SetKernelObjectSecurity, as a rename keeps the new
// file's own.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>
#include <vector>

#include "writing/file_system.h"

namespace pcbnames::file_system {
namespace {

constexpr DWORD kLargestTransfer = DWORD{1} << 30;

std::error_code lastError() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

std::error_code errorOf(DWORD code) {
  return {static_cast<int>(code), std::system_category()};
}

// The UTF-16 form of a UTF-8 path; fails for bytes that are not UTF-8.
std::error_code widen(const std::string& path, std::wstring& wide) {
  wide.clear();
  if (path.empty()) return {};
  if (path.size() > static_cast<std::size_t>(INT_MAX)) return errorOf(ERROR_FILENAME_EXCED_RANGE);
  const int size = static_cast<int>(path.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (length <= 0) return lastError();
  wide.resize(static_cast<std::size_t>(length));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
  return {};
}

HANDLE handleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

bool isOpen(std::intptr_t handle) {
  return handleOf(handle) != INVALID_HANDLE_VALUE;
}

std::error_code moveFile(const std::string& from, const std::string& to, DWORD flags) {
  std::wstring wideFrom, wideTo;
  if (const auto error = widen(from, wideFrom)) return error;
  if (const auto error = widen(to, wideTo)) return error;
  return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) ? std::error_code() : lastError();
}

}  // namespace

NewFile::~NewFile() {
  close();
}

void NewFile::close() {
  if (isOpen(handle_)) CloseHandle(handleOf(handle_));
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

std::error_code NewFile::create(const std::string& path) {
  close();
  std::wstring wide;
  if (const auto error = widen(path, wide)) return error;
  // WRITE_DAC, to give it the access control list of the file it replaces.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return {};
}

namespace {

// Gives the file open as handle the access control list of the file named
// wide, inherited entries and protection from inheritance alike. The owner
// stays the process's user, as Windows lets no user give a file away.
std::error_code copyAccessList(const std::wstring& wide, HANDLE handle) {
  constexpr SECURITY_INFORMATION kWhat = DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityW(wide.c_str(), kWhat, nullptr, 0, &size);
  if (size == 0) return lastError();
  std::vector<unsigned char> descriptor(size);
  if (!GetFileSecurityW(wide.c_str(), kWhat, descriptor.data(), size, &size)) return lastError();
  return SetKernelObjectSecurity(handle, kWhat, descriptor.data()) ? std::error_code()
                                                                   : lastError();
}

}  // namespace

std::error_code NewFile::takePermissionsOf(const std::string& model) {
  std::wstring wide;
  if (const auto error = widen(model, wide)) return error;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? std::error_code()
                                                                        : errorOf(code);
  }
  if (const auto error = copyAccessList(wide, handleOf(handle_))) return error;
  // The attributes that say how the file is shown and kept. Read-only is not
  // given to the new file: a read-only file is not replaced (the rename
  // fails), and a read-only temporary file could not be removed.
  const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (kept == 0) return {};
  FILE_BASIC_INFO info{};
  info.FileAttributes = kept;
  return SetFileInformationByHandle(handleOf(handle_), FileBasicInfo, &info, sizeof info)
             ? std::error_code()
             : lastError();
}

std::error_code NewFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestTransfer));
    DWORD written = 0;
    if (!WriteFile(handleOf(handle_), bytes.data(), wanted, &written, nullptr)) {
      return lastError();
    }
    bytes.remove_prefix(written);
  }
  return {};
}

std::error_code NewFile::flushAndClose() {
  const HANDLE file = handleOf(handle_);
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  if (!FlushFileBuffers(file)) {
    const std::error_code error = lastError();
    CloseHandle(file);
    return error;
  }
  return CloseHandle(file) ? std::error_code() : lastError();
}

namespace {

// Closes a handle however the reading ends, a failed allocation too.
struct ClosedAtEnd {
  HANDLE handle;
  ~ClosedAtEnd() { CloseHandle(handle); }
};

// A pipe whose writer has gone ends with ERROR_BROKEN_PIPE: its end.
std::error_code readToEnd(HANDLE file, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      return GetLastError() == ERROR_BROKEN_PIPE ? std::error_code() : lastError();
    }
    if (got == 0) return {};
    bytes.append(buffer, got);
  }
}

}  // namespace

std::error_code readWholeFile(const std::string& path, std::string& bytes, ReadFacts* facts) {
  bytes.clear();
  std::wstring wide;
  if (const auto error = widen(path, wide)) return error;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A folder is refused as access denied; it is named as what it is.
    const std::error_code error = lastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return std::make_error_code(std::errc::is_a_directory);
    }
    return error;
  }
  const ClosedAtEnd closer{file};
  if (facts != nullptr) {
    facts->opened = true;
    facts->regular = GetFileType(file) == FILE_TYPE_DISK;
  }
  return readToEnd(file, bytes);
}

std::error_code readStandardInput(std::string& bytes) {
  bytes.clear();
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE) return lastError();
  // No standard input at all reads as an empty one.
  if (input == nullptr) return {};
  return readToEnd(input, bytes);
}

std::error_code addHardLink(const std::string& existing, const std::string& link) {
  std::wstring wideExisting, wideLink;
  if (const auto error = widen(existing, wideExisting)) return error;
  if (const auto error = widen(link, wideLink)) return error;
  return CreateHardLinkW(wideLink.c_str(), wideExisting.c_str(), nullptr) ? std::error_code()
                                                                          : lastError();
}

bool lacksHardLinks(std::error_code error) {
  if (error.category() != std::system_category()) return false;
  // What FAT and exFAT volumes and network shares without links answer.
  const int code = error.value();
  return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED ||
         code == ERROR_TOO_MANY_LINKS;
}

std::error_code checkReplaceable(const std::string& path) {
  std::wstring wide;
  if (const auto error = widen(path, wide)) return error;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return errorOf(ERROR_ACCESS_DENIED);
  // A file held open without FILE_SHARE_DELETE takes neither a rename over
  // it nor the removal of a name: asked before a backup is made that could
  // not be removed again. Any other refusal the rename itself meets.
  const HANDLE probe =
      CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    return code == ERROR_SHARING_VIOLATION ? errorOf(code) : std::error_code();
  }
  CloseHandle(probe);
  return {};
}

std::error_code renameReplacing(const std::string& from, const std::string& to) {
  return moveFile(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

std::error_code renameToFreeName(const std::string& from, const std::string& to) {
  return moveFile(from, to, MOVEFILE_WRITE_THROUGH);
}

std::error_code removeFile(const std::string& path) {
  std::wstring wide;
  if (const auto error = widen(path, wide)) return error;
  return DeleteFileW(wide.c_str()) ? std::error_code() : lastError();
}

std::string ownerOf(const std::string&) {
  return {};
}

std::string_view folderSeparators() {
  return "\\/:";
}

// NTFS, FAT and exFAT take 255 UTF-16 units, which 255 bytes of UTF-8 never
// exceed.
std::size_t longestNameBeside(const std::string&) {
  return 255;
}

void syncFolderOf(const std::string&) {}

// Windows has no such signals; a console's Ctrl+C ends the process as
// kill -9 does, and the next fix of the file names what it left.
RemovedWhenStopped::~RemovedWhenStopped() {
  release();
}

void RemovedWhenStopped::keep(const std::string&) {}

void RemovedWhenStopped::release() {
  slot_ = -1;
}

}  // namespace pcbnames::file_system
