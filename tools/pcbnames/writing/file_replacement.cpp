#include "writing/file_replacement.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>

#include "writing/file_system.h"

namespace pcbnames {
namespace {

namespace fs = file_system;

constexpr int kNameAttempts = 16;

std::optional<WritingFailure> failure(WritingStep step, std::error_code reason) {
  return WritingFailure{step, reason};
}

// A sequence of names beside path that another writer, in this process or
// another, is unlikely to pick at the same time; creating a file fails where
// one does, and the next name is tried.
class TemporaryNames {
 public:
  explicit TemporaryNames(const std::string& path)
      : path_(path),
        state_(static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
               std::hash<std::thread::id>()(std::this_thread::get_id())) {}

  std::string next() {
    state_ += 0x9E3779B97F4A7C15u;  // splitmix64
    std::uint64_t value = state_;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    value ^= value >> 31;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".pcbnames-%08x.tmp", static_cast<unsigned>(value));
    return path_ + suffix;
  }

 private:
  const std::string& path_;
  std::uint64_t state_;
};

// Fills a file just created: the permissions of the file at model, the bytes,
// and all of it on the disk.
std::optional<WritingFailure> fill(fs::NewFile& file, const std::string& model,
                                   std::string_view bytes) {
  if (const auto error = file.takePermissionsOf(model)) {
    return failure(WritingStep::kCopyPermissions, error);
  }
  if (const auto error = file.write(bytes)) return failure(WritingStep::kWriteTemporary, error);
  if (const auto error = file.flushAndClose()) {
    return failure(WritingStep::kFlushTemporary, error);
  }
  return std::nullopt;
}

// Writes bytes to a new file beside path, with the permissions of the file at
// path, and sets temporary to its name. On a failure nothing is left.
std::optional<WritingFailure> writeTemporary(const std::string& path, std::string_view bytes,
                                             std::string& temporary) {
  std::optional<WritingFailure> failed;
  {
    fs::NewFile file;
    TemporaryNames names(path);
    std::error_code error;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      temporary = names.next();
      error = file.create(temporary);
      if (error != std::errc::file_exists) break;
    }
    if (error) return failure(WritingStep::kCreateTemporary, error);
    failed = fill(file, path, bytes);
  }
  // Removed once closed, which Windows needs.
  if (failed) fs::removeFile(temporary);
  return failed;
}

// Keeps the original at path, which holds bytes, as backup: a second name of
// the same file, so that path is never without it; where the file system has
// no hard links, a copy of bytes, complete before it takes the name.
std::error_code keepBackup(const std::string& path, const std::string& backup,
                           std::string_view bytes) {
  const std::error_code linked = fs::addHardLink(path, backup);
  if (!linked || !fs::lacksHardLinks(linked)) return linked;
  std::string temporary;
  if (const auto failed = writeTemporary(path, bytes, temporary)) return failed->reason;
  const std::error_code renamed = fs::renameToFreeName(temporary, backup);
  if (renamed) fs::removeFile(temporary);
  return renamed;
}

}  // namespace

std::optional<WritingFailure> writeFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  if (auto failed = writeTemporary(path, bytes, temporary)) return failed;
  std::error_code error = fs::checkReplaceable(path);
  if (!error) error = fs::renameReplacing(temporary, path);
  if (error) {
    fs::removeFile(temporary);
    return failure(WritingStep::kRename, error);
  }
  fs::syncFolderOf(path);
  return std::nullopt;
}

std::optional<WritingFailure> replaceInPlace(const std::string& path, std::string_view readBytes,
                                             std::string_view newBytes,
                                             const std::string& backupSuffix) {
  if (backupSuffix.empty()) {
    return failure(WritingStep::kBackup, std::make_error_code(std::errc::invalid_argument));
  }
  const std::string backup = path + backupSuffix;
  std::string temporary;
  if (auto failed = writeTemporary(path, newBytes, temporary)) return failed;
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
  return std::nullopt;
}

}  // namespace pcbnames
