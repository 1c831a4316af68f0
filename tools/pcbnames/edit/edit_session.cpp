/*
 * Keeps the edited text as a list of whole texts, with current_ pointing at the one shown, beside
 * basis_, the bytes last read from or written to the file. The page's requests lock mutex_ for
 * their whole run, as they may come from several server threads; load, stateLocked, push and
 * backupSuffix take no lock and count on the caller's. A review hands out a token of the bytes it
 * compared with, and save goes ahead only if the file on disk still gives that token. Most
 * requests answer with the full state, where a refused edit or save shows as "error".
 */
#include "edit/edit_session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "edit/table_view.h"
#include "edit/text_edits.h"
#include "edit/tool_pieces.h"

namespace pcbnames::edit {
namespace {

using nlohmann::json;

// The suffix of the backup that later saves of one session make on their way
// and remove once the file is replaced: the first save's backup stays.
constexpr const char* kStepSuffix = ".edit-previous";
// How many numbered backup names are tried where ".bak" is taken.
constexpr int kBackupNames = 100;

// What names the bytes that a review was made against: the page sends it
// back with the save.
std::string tokenOf(const std::optional<std::string>& bytes) {
  // A missing file and an empty one must differ: the first gives "absent", the second a token that
  // starts with "0-". std::hash promises equal results only within one run of the program, so a
  // token is not to be stored.
  if (!bytes) return "absent";
  return std::to_string(bytes->size()) + "-" + std::to_string(std::hash<std::string>{}(*bytes));
}

bool exists(const std::string& path) {
  // The path is read as UTF-8 on every system. The overload with an error code does not throw on a
  // failed look-up, which counts here as not there.
  std::error_code error;
  return std::filesystem::exists(std::filesystem::u8path(path), error);
}

std::int32_t codeOf(const json& request, const char* name) {
  // A missing member or a value such as a string throws a json exception, which the server's
  // handler answers with status 400.
  return request.at(name).get<std::int32_t>();
}

}  // namespace

EditSession::EditSession(std::string path) : path_(std::move(path)) {
  load();
}

// Called by the constructor, before another thread can know the session, and by reload under the
// lock. It replaces the whole history, so undo cannot reach back past it.
void EditSession::load() {
  const std::optional<std::string> bytes = bytesOnDisk(path_);
  existed_ = bytes.has_value();
  basis_ = bytes.value_or("");
  // A missing file starts as "{}" and a line end, text that the table can be built from and
  // edited.
  DecodedFile decoded = existed_ ? decodeLikeFix(basis_) : DecodedFile{"{}\n", ""};
  encoding_ = std::move(decoded.encoding);
  history_ = {std::move(decoded.text)};
  current_ = 0;
  savedAt_ = encoding_.empty() && existed_ ? 0 : history_.size();
}

json EditSession::state() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stateLocked();
}

json EditSession::stateLocked() {
  json state = tableOf(history_[current_]);
  const std::optional<std::string> disk = bytesOnDisk(path_);
  state["file"] = path_;
  state["exists"] = existed_;
  state["encoding"] = encoding_;
  state["backup"] = backup_;
  state["canUndo"] = current_ > 0;
  state["canRedo"] = current_ + 1 < history_.size();
  state["unsaved"] = current_ != savedAt_;
  // Absence takes part in the comparison: a file deleted since it was read, or one that has
  // appeared where there was none, counts as changed.
  state["diskChanged"] = tokenOf(disk) != tokenOf(existed_ ? std::optional(basis_) : std::nullopt);
  state["error"] = lastError_;
  return state;
}

void EditSession::push(std::string text) {
  // Drops what could be redone: with four texts and current_ at 1, two are kept, the new one
  // becomes the third and current_ is 2.
  history_.resize(current_ + 1);
  history_.push_back(std::move(text));
  current_ = history_.size() - 1;
}

json EditSession::edit(const json& request) {
  const std::lock_guard<std::mutex> lock(mutex_);
  lastError_.clear();
  const std::string op = request.at("op").get<std::string>();
  // A reference into history_, which push resizes: it must not be used after a push.
  const std::string& text = history_[current_];
  std::optional<EditedText> edited;
  if (op == "undo") {
    // Undo at the first text and redo at the last do nothing and report no error.
    if (current_ > 0) --current_;
  } else if (op == "redo") {
    if (current_ + 1 < history_.size()) ++current_;
  } else if (op == "repair") {
    FixResult fix = repairedByFix(text);
    if (fix.changed) push(std::move(fix.repaired));
  } else if (op == "name") {
    edited = withName(text, codeOf(request, "code"), request.at("field").get<std::string>(),
                      request.at("value").get<std::string>());
  } else if (op == "add") {
    edited = withCode(text, codeOf(request, "code"));
  } else if (op == "remove") {
    edited = withoutCode(text, codeOf(request, "code"));
  } else if (op == "renumber") {
    edited = renumbered(text, codeOf(request, "code"), codeOf(request, "to"));
  } else {
    lastError_ = "unknown edit";
  }
  // Set only by the four edits of the table; inside it is either the new text or a refusal with
  // its reason.
  if (edited) {
    if (*edited) {
      // An edit that changes nothing, such as giving a name the value it has, adds no step and
      // leaves the redo steps in place.
      if (edited->value() != text) push(std::move(*edited).value());
    } else {
      lastError_ = edited->error().reason;
    }
  }
  return stateLocked();
}

json EditSession::review(const json& request) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const bool againstDisk = request.value("againstDisk", false);
  const std::optional<std::string> disk = bytesOnDisk(path_);
  const std::optional<std::string> old =
      againstDisk ? disk : (existed_ ? std::optional(basis_) : std::nullopt);
  // A file that is not there is compared as an empty object, so that the review has something to
  // set the new entries against.
  const Review review = reviewOf(old.value_or("{}"), history_[current_]);
  json changes = json::array();
  for (const ReviewedChange& change : review.changes) {
    const auto side = [](const Answer& answer) -> json {
      if (answer.threw)
        return {{"threw", true}, {"exception", answer.exception}, {"what", answer.what}};
      return {{"threw", false},
              {"english", shownAsCheckShowsIt(answer.english)},
              {"chinese", shownAsCheckShowsIt(answer.chinese)},
              {"named", answer.named}};
    };
    changes.push_back({{"code", change.code},
                       {"kind", change.kind},
                       {"was", side(change.was)},
                       {"is", side(change.is)}});
  }
  json counts = json::array();
  for (const auto& [kind, count] : review.counts) counts.push_back({kind, count});
  // "against" is made from old itself, so a missing file gives "absent", not the token of "{}". A
  // review against the basis leads to a save only while the disk still holds those bytes. "backup"
  // names the copy that the first save would make and, after that save, the one it made, which is
  // empty if it created the file.
  return {{"changes", std::move(changes)},
          {"counts", std::move(counts)},
          {"againstDisk", againstDisk},
          {"against", tokenOf(old)},
          {"encoding", encoding_},
          {"newFile", !old.has_value()},
          {"backup", !saved_ && old ? path_ + backupSuffix() : backup_}};
}

// Tries ".bak", then ".bak.1" up to ".bak.99", and takes the first that is free; with all of them
// taken it gives ".bak" again.
std::string EditSession::backupSuffix() const {
  if (!exists(path_ + ".bak")) return ".bak";
  for (int number = 1; number < kBackupNames; ++number) {
    std::string suffix = ".bak." + std::to_string(number);
    if (!exists(path_ + suffix)) return suffix;
  }
  return ".bak";
}

json EditSession::save(const json& request) {
  const std::lock_guard<std::mutex> lock(mutex_);
  lastError_.clear();
  const std::optional<std::string> disk = bytesOnDisk(path_);
  // A request without "against" gives an empty string, which no token equals, so a save that names
  // no review is refused too.
  if (request.value("against", std::string()) != tokenOf(disk)) {
    lastError_ = "the file changed on disk since the review: review again";
    return stateLocked();
  }
  const std::string& text = history_[current_];
  Expected<void, std::string> written;
  // What is on disk now decides, not existed_: with no file there is nothing to back up. The bytes
  // just checked are also the ones handed to the replacement below.
  if (!disk) {
    written = writeNewFile(path_, text);
  } else if (!saved_) {
    const std::string suffix = backupSuffix();
    written = replaceKeepingBackup(path_, *disk, text, suffix);
    if (written) backup_ = path_ + suffix;
  } else {
    written = replaceKeepingBackup(path_, *disk, text, kStepSuffix);
    std::error_code error;
    // The step's copy has done its work once the file is replaced. A failure to remove it is
    // ignored, as the save itself has succeeded.
    if (written) std::filesystem::remove(std::filesystem::u8path(path_ + kStepSuffix), error);
  }
  // On failure the session's fields stay as they were, so the page can review and save again.
  if (!written) {
    lastError_ = "not saved: " + written.error();
    return stateLocked();
  }
  // Updated before stateLocked, which compares the disk with basis_: the file now holds the text
  // itself, so it no longer shows as changed.
  existed_ = true;
  saved_ = true;
  basis_ = text;
  encoding_.clear();
  savedAt_ = current_;
  json state = stateLocked();
  state["saved"] = true;
  return state;
}

json EditSession::reload() {
  const std::lock_guard<std::mutex> lock(mutex_);
  lastError_.clear();
  // saved_ and backup_ survive this, so a save after a reload still leaves the first save's backup
  // alone.
  load();
  return stateLocked();
}

json EditSession::heartbeat() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Reads the file but builds no table, and leaves lastError_ as it is.
  const std::optional<std::string> disk = bytesOnDisk(path_);
  return {
      {"diskChanged", tokenOf(disk) != tokenOf(existed_ ? std::optional(basis_) : std::nullopt)}};
}

bool EditSession::unsaved() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return current_ != savedAt_;
}

std::string EditSession::text() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Copied while the lock is held; a reference could change under the caller.
  return history_[current_];
}

}  // namespace pcbnames::edit
