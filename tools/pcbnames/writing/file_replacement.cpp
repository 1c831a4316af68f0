#include "writing/file_replacement.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "writing/file_system.h"

namespace pcbnames {
namespace {

namespace fs = file_system;

constexpr int kNameAttempts = 16;
constexpr std::string_view kTemporaryMark = ".pcbnames-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryDigits = 8;
constexpr std::size_t kTemporarySuffix =
    kTemporaryMark.size() + kTemporaryDigits + kTemporaryEnd.size();

Unexpected<WritingFailure> failure(WritingStep step, std::error_code reason) {
  return fail(WritingFailure{step, reason});
}

// Where the file name of path begins, after its folder.
std::size_t nameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of(fs::folderSeparators());
  return slash == std::string::npos ? 0 : slash + 1;
}

// path with its file name cut so that a temporary suffix fits after it
// wherever the name itself fits; never inside a character, so that it stays
// UTF-8.
std::string temporaryStem(const std::string& path) {
  const std::size_t start = nameStart(path);
  const std::size_t longest = fs::longestNameBeside(path);
  const std::size_t room = longest > kTemporarySuffix ? longest - kTemporarySuffix : 1;
  if (path.size() - start <= room) return path;
  std::size_t end = start + room;
  while (end > start + 1 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
  return path.substr(0, end);
}

// A sequence of names beside path that another writer, in this process or
// another, is unlikely to pick at the same time; creating a file fails where
// one does, and the next name is tried.
class TemporaryNames {
 public:
  explicit TemporaryNames(const std::string& path)
      : stem_(temporaryStem(path)),
        state_(static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
               std::hash<std::thread::id>()(std::this_thread::get_id())) {}

  std::string next() {
    state_ += 0x9E3779B97F4A7C15u;  // splitmix64
    std::uint64_t value = state_;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    value ^= value >> 31;
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
    return stem_ + std::string(kTemporaryMark) + digits + std::string(kTemporaryEnd);
  }

 private:
  std::string stem_;
  std::uint64_t state_;
};

// Whether found is name (a file name and the temporary mark) followed by the
// digits and the end of a temporary name.
bool isTemporaryNameFor(const std::string& found, const std::string& name) {
  if (found.size() != name.size() + kTemporaryDigits + kTemporaryEnd.size()) return false;
  if (found.compare(0, name.size(), name) != 0) return false;
  const std::string_view digits = std::string_view(found).substr(name.size(), kTemporaryDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) &&
         found.compare(found.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kTemporaryEnd) ==
             0;
}

// Fills a file just created: the permissions of the file at model first, so
// that no byte is ever readable by more than may read the original, then the
// bytes, and all of it on the disk.
Expected<void, WritingFailure> fill(fs::NewFile& file, const std::string& model,
                                    std::string_view bytes) {
  if (const auto error = file.takePermissionsOf(model)) {
    return failure(WritingStep::kCopyPermissions, error);
  }
  if (const auto error = file.write(bytes)) return failure(WritingStep::kWriteTemporary, error);
  if (const auto error = file.flushAndClose()) {
    return failure(WritingStep::kFlushTemporary, error);
  }
  return {};
}

// Creates a new file beside path under a free temporary name, which it sets,
// and has it removed when the process is stopped. It is kept so only once it
// is there: another's file, which took a name first, is never removed.
std::error_code createTemporary(const std::string& path, fs::NewFile& file, std::string& temporary,
                                fs::RemovedWhenStopped& removal) {
  TemporaryNames names(path);
  std::error_code error;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = names.next();
    error = file.create(temporary);
    if (error != std::errc::file_exists) break;
  }
  if (!error) removal.keep(temporary);
  return error;
}

// Writes bytes to a new file beside path, with the permissions of the file at
// path, and sets temporary to its name, which removal keeps until the caller
// is done with it. On a failure nothing is left.
Expected<void, WritingFailure> writeTemporary(const std::string& path, std::string_view bytes,
                                              std::string& temporary,
                                              fs::RemovedWhenStopped& removal) {
  bool filled = false;
  Expected<void, WritingFailure> written;
  {
    fs::NewFile file;
    if (const auto error = createTemporary(path, file, temporary, removal)) {
      return failure(WritingStep::kCreateTemporary, error);
    }
    written = fill(file, path, bytes);
    filled = written.hasValue();
  }
  // Removed once closed, which Windows needs.
  if (!filled) fs::removeFile(temporary);
  return written;
}

// Keeps the original at path, which holds bytes, as backup: a second name of
// the same file, so that path is never without it; where the file system has
// no hard links, a copy of bytes, complete before it takes the name.
std::error_code keepBackup(const std::string& path, const std::string& backup,
                           std::string_view bytes) {
  const std::error_code linked = fs::addHardLink(path, backup);
  if (!linked || !fs::lacksHardLinks(linked)) return linked;
  std::string temporary;
  fs::RemovedWhenStopped removal;
  const auto written = writeTemporary(path, bytes, temporary, removal);
  if (!written) return written.error().reason;
  const std::error_code renamed = fs::renameToFreeName(temporary, backup);
  if (renamed) fs::removeFile(temporary);
  return renamed;
}

}  // namespace

Expected<void, WritingFailure> writeFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  fs::RemovedWhenStopped removal;
  if (auto written = writeTemporary(path, bytes, temporary, removal); !written) return written;
  std::error_code error = fs::checkReplaceable(path);
  if (!error) error = fs::renameReplacing(temporary, path);
  if (error) {
    fs::removeFile(temporary);
    return failure(WritingStep::kRename, error);
  }
  fs::syncFolderOf(path);
  return {};
}

Expected<void, WritingFailure> replaceInPlace(const std::string& path, std::string_view readBytes,
                                              std::string_view newBytes,
                                              const std::string& backupSuffix) {
  if (backupSuffix.empty()) {
    return failure(WritingStep::kBackup, std::make_error_code(std::errc::invalid_argument));
  }
  const std::string backup = path + backupSuffix;
  std::string temporary;
  fs::RemovedWhenStopped removal;
  if (auto written = writeTemporary(path, newBytes, temporary, removal); !written) {
    return written;
  }
  const auto abandon = [&](WritingStep step, std::error_code reason) {
    fs::removeFile(temporary);
    return failure(step, reason);
  };

  // As late as can be, so that the window for a change unseen is short.
  std::string current;
  if (const auto error = fs::readWholeFile(path, current)) {
    return abandon(WritingStep::kReadOriginal, error);
  }
  if (current != readBytes) return abandon(WritingStep::kOriginalChanged, std::error_code());
  // Before the backup, which could not be removed again from a file that the
  // rename would refuse.
  if (const auto error = fs::checkReplaceable(path)) return abandon(WritingStep::kRename, error);
  if (const auto error = keepBackup(path, backup, current)) {
    return abandon(WritingStep::kBackup, error);
  }
  if (const auto error = fs::renameReplacing(temporary, path)) {
    // The backup goes only where the original is seen still in place: a
    // rename reported failed may have been done (over a network, say).
    std::string after;
    if (!fs::readWholeFile(path, after) && after == readBytes) fs::removeFile(backup);
    return abandon(WritingStep::kRename, error);
  }
  fs::syncFolderOf(path);
  return {};
}

std::string ownerOf(const std::string& path) {
  return fs::ownerOf(path);
}

std::vector<std::string> temporaryFilesLeftFor(const std::string& path) {
  namespace stdfs = std::filesystem;
  const std::string stem = temporaryStem(path);
  const std::string name = stem.substr(nameStart(stem)) + std::string(kTemporaryMark);
  const std::string folder = stem.substr(0, nameStart(stem));
  std::vector<std::string> left;
  std::error_code error;
  for (stdfs::directory_iterator entry(stdfs::u8path(folder.empty() ? "." : folder), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string found = entry->path().filename().u8string();
    if (isTemporaryNameFor(found, name)) left.push_back(folder + found);
  }
  std::sort(left.begin(), left.end());
  return left;
}

}  // namespace pcbnames
