// The editor's one door to the rest of the tool: the located reading, check's
// findings, fix's decoding, repairs and safe writing, diff's comparison of
// answers and the library's answers. The editor decides none of these rules
// itself; it asks here, so that a change to those pieces is followed in this
// file alone.
#ifndef PCBNAMES_EDIT_TOOL_PIECES_H
#define PCBNAMES_EDIT_TOOL_PIECES_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/expected.h"
#include "findings/finding.h"
#include "reading/analysis.h"
#include "reading/answers.h"
#include "repairs/byte_edits.h"

namespace pcbnames::edit {

// The located reading of UTF-8 text, as every command reads a file.
Analysis readText(const std::string& text);

// A file's bytes as fix reads them: UTF-8 as they are, UTF-16, UTF-32 or
// GB18030 decoded where check finds the encoding; encoding names the one
// decoded from (empty for UTF-8).
struct DecodedFile {
  std::string text;
  std::string encoding;
};
DecodedFile decodeLikeFix(const std::string& bytes);

// Every finding of check, in check's order.
std::vector<Finding> findingsIn(const Analysis& analysis);

// The library's answer for every code that lookups find, in numeric order.
void forEachAnswerIn(const Analysis& analysis,
                     const std::function<void(std::int32_t code, const EntryPlace& place,
                                              AnsweredEntry&& entry)>& each);

// Whether a name is one of the library's fallback texts, which a screen shows
// as if the name were missing.
bool isFallbackText(const std::string& name);

// A name as check's messages show it: invisible characters and look-alikes
// escaped.
std::string shownAsCheckShowsIt(const std::string& name);

// What fix repairs in text, and the repaired text.
struct FixResult {
  std::vector<Finding> repairs;  // fix's findings, each with its remedy
  bool changed = false;
  std::string repaired;
};
FixResult repairedByFix(const std::string& text);

// One answer that differs between the old and the new text, in diff's kinds.
struct ReviewedChange {
  std::int32_t code = 0;
  std::string kind;
  Answer was;
  Answer is;
};
struct Review {
  std::vector<ReviewedChange> changes;
  std::vector<std::pair<std::string, std::size_t>> counts;  // by kind, diff's order
};
Review reviewOf(const std::string& oldBytes, const std::string& newText);

// The file's bytes now, or nothing where it is not there or cannot be read.
std::optional<std::string> bytesOnDisk(const std::string& path);

// fix's safe writing: the file replaced in place with its backup (unless it
// no longer holds readBytes), or a new file written; a failure in the words
// that fix gives it.
Expected<void, std::string> replaceKeepingBackup(const std::string& path,
                                                 const std::string& readBytes,
                                                 const std::string& newBytes,
                                                 const std::string& backupSuffix);
Expected<void, std::string> writeNewFile(const std::string& path, const std::string& bytes);

// The text with fix's byte edits made: every other byte kept.
std::string withEdits(std::string_view text, std::vector<ByteEdit> edits);

}  // namespace pcbnames::edit

#endif
