// One file open in the editor: its text as edited, with undo and redo, its
// bytes as they were read and as they are on disk, the review of what a save
// changes on the inspection screen, and the save by fix's safe replacement.
// Every request of the page comes here, one at a time.
#ifndef PCBNAMES_EDIT_EDIT_SESSION_H
#define PCBNAMES_EDIT_EDIT_SESSION_H

#include <cstddef>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pcbnames::edit {

class EditSession {
 public:
  // Reads the file at path, decoded as fix reads it; a file that is not there
  // is an empty object until it is saved.
  explicit EditSession(std::string path);

  // The table of the text as edited, with the session's state.
  nlohmann::json state();
  // An edit of the table: {"op": "name", "code", "field", "value"}, {"op":
  // "add", "code"}, {"op": "remove", "code"}, {"op": "renumber", "code",
  // "to"}, {"op": "repair"} (fix's repairs), {"op": "undo"}, {"op": "redo"}.
  nlohmann::json edit(const nlohmann::json& request);
  // What saving would change on the screen, against the bytes as read or,
  // with "againstDisk", as they are on disk now.
  nlohmann::json review(const nlohmann::json& request);
  // Writes the text, where the request names the bytes that its review was
  // made against and those are still on disk.
  nlohmann::json save(const nlohmann::json& request);
  // Reads the file again; the edits are dropped.
  nlohmann::json reload();
  // What the page polls for: whether the file changed on disk.
  nlohmann::json heartbeat();
  // Whether the text as edited is not what the file holds.
  bool unsaved();
  // The text as edited, whole.
  std::string text();

 private:
  void load();
  nlohmann::json stateLocked();
  void push(std::string text);
  std::string backupSuffix() const;

  std::mutex mutex_;
  std::string path_;
  bool existed_ = false;  // the file was there when read or saved
  std::string basis_;     // its bytes then
  std::string encoding_;  // what they were decoded from; empty for UTF-8
  bool saved_ = false;    // saved once in this session
  std::string backup_;    // the backup made at the first save
  std::string lastError_;
  std::vector<std::string> history_;
  std::size_t current_ = 0;  // in history_
  std::size_t savedAt_ = 0;  // the entry of history_ that the file holds
};

}  // namespace pcbnames::edit

#endif
