/*
 * Turns each edit of the table into replacements of byte spans, so that formatting and members
 * outside those spans stay as they are. Each edit reads the text afresh, refuses what it cannot do
 * with a reason instead of an exception, and returns the whole new text. The spans hold only for
 * the text they were read from: after a replacement the text must be read again before the next
 * one.
 */
#include "edit/text_edits.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "edit/tool_pieces.h"

namespace pcbnames::edit {
namespace {

// A JSON string of text, UTF-8 kept as it is.
std::string jsonString(const std::string& text) {
  // The result has its quotes and escapes, ready to be put into the file. Bytes that are not UTF-8
  // become U+FFFD, where the default would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string keyOf(std::int32_t code) {
  return jsonString(std::to_string(code));
}

struct RootSpan {
  std::size_t offset;  // of the key's opening quote
  std::size_t nameEnd;
  std::size_t valueEnd;
  std::string name;
};

// Keeps members that share a name as separate spans. Callers rely on file order: the last span is
// where a new entry follows, and the next one is a member's neighbour.
std::vector<RootSpan> rootMembers(const Analysis& analysis) {
  std::vector<RootSpan> members;
  analysis.forEachMember([&members](Member&& member) {
    members.push_back({member.offset, member.nameEnd, member.value.end, std::move(member.name)});
  });
  return members;
}

Unexpected<EditRefusal> refused(const char* reason) {
  return fail(EditRefusal{reason});
}

// The reading of text where the table can edit it: JSON whose root is an
// object.
std::optional<EditRefusal> uneditable(const Analysis& analysis) {
  if (analysis.failure) return EditRefusal{"the file is not JSON; repair it first"};
  if (analysis.root.kind != Kind::kObject) return EditRefusal{"the file's root is not an object"};
  return std::nullopt;
}

// The white space that starts the line on which offset stands.
std::string indentBefore(std::string_view text, std::size_t offset) {
  // For an entry four spaces into its line this gives those four spaces; in {"1": {}} the line
  // starts with a brace, so it gives nothing.
  std::size_t start = offset;
  while (start > 0 && text[start - 1] != '\n') --start;
  std::size_t end = start;
  while (end < offset && (text[end] == ' ' || text[end] == '\t')) ++end;
  return std::string(text.substr(start, end - start));
}

}  // namespace

EditedText withName(const std::string& text, std::int32_t code, const std::string& field,
                    const std::string& name) {
  const Analysis analysis = readText(text);
  if (auto refusal = uneditable(analysis)) return fail(std::move(*refusal));
  const auto place = analysis.entries.find(code);
  if (place == analysis.entries.end()) return refused("no such code");
  const Entry entry = analysis.entryAt(place->second);
  if (entry.member.value.kind != Kind::kObject) return refused("the entry is not an object");
  const Member* member = field == "en" ? entry.english : field == "cn" ? entry.chinese : nullptr;
  // Must come before the insertion below: an unknown field also leaves member null and would
  // otherwise be added to the entry.
  if (field != "en" && field != "cn") return refused("no such name");
  if (member != nullptr) {
    if (member->value.kind != Kind::kString) return refused("the name is not a string");
    return withEdits(text, {{member->value.offset, member->value.end, jsonString(name)}});
  }
  // A missing name goes in just after the opening brace: "en" set to R turns {"cn": "x"} into
  // {"en": "R", "cn": "x"}. In an empty object the comma is left out.
  const std::size_t open = entry.member.value.offset;
  const bool empty = entry.member.value.members.empty();
  return withEdits(text, {{open + 1, open + 1,
                           jsonString(field) + ": " + jsonString(name) + (empty ? "" : ", ")}});
}

EditedText withCode(const std::string& text, std::int32_t code) {
  const Analysis analysis = readText(text);
  if (auto refusal = uneditable(analysis)) return fail(std::move(*refusal));
  if (analysis.entries.count(code) > 0) return refused("the code is there already");
  const std::string entry = keyOf(code) + ": {\"en\": \"\", \"cn\": \"\"}";
  const std::vector<RootSpan> members = rootMembers(analysis);
  if (members.empty()) {
    // With no member to follow, the root is replaced whole, from brace to brace.
    return withEdits(text, {{analysis.root.offset, analysis.root.end, "{\n  " + entry + "\n}"}});
  }
  const RootSpan& last = members.back();
  // Goes in right after the last value, with that member's indent, so whatever stands before the
  // closing brace stays behind the new entry.
  return withEdits(
      text, {{last.valueEnd, last.valueEnd, ",\n" + indentBefore(text, last.offset) + entry}});
}

EditedText withoutCode(const std::string& text, std::int32_t code) {
  std::string edited = text;
  std::optional<std::string> key;
  // Each round removes one member with the key and reads the result again, since the removal
  // shifts the offsets. It goes on until none is left; otherwise a duplicate further on would
  // bring the code back.
  for (;;) {
    const Analysis analysis = readText(edited);
    if (auto refusal = uneditable(analysis)) return fail(std::move(*refusal));
    if (!key) {
      const auto place = analysis.entries.find(code);
      if (place == analysis.entries.end()) return refused("no such code");
      // Taken in the first round only. Later rounds look for this name, not for the code, and
      // finding none is then the normal end.
      key = analysis.entryAt(place->second).member.name;
    }
    const std::vector<RootSpan> members = rootMembers(analysis);
    std::size_t index = 0;
    while (index < members.size() && members[index].name != *key) ++index;
    if (index == members.size()) return edited;
    const auto endOf = [&members](std::size_t at) { return members[at].valueEnd; };
    // The member with the comma that separates it from its neighbour.
    if (index + 1 < members.size()) {
      // Cuts up to the next member's key: removing 1 from {"1": {}, "2": {}} leaves {"2": {}}.
      edited = withEdits(edited, {{members[index].offset, members[index + 1].offset, ""}});
    } else if (index > 0) {
      // The last member goes with the comma before it: removing 2 from the same text leaves {"1":
      // {}}.
      edited = withEdits(edited, {{endOf(index - 1), endOf(index), ""}});
    } else {
      edited = withEdits(edited, {{members[index].offset, endOf(index), ""}});
    }
  }
}

EditedText renumbered(const std::string& text, std::int32_t code, std::int32_t to) {
  const Analysis analysis = readText(text);
  if (auto refusal = uneditable(analysis)) return fail(std::move(*refusal));
  const auto place = analysis.entries.find(code);
  if (place == analysis.entries.end()) return refused("no such code");
  // This also refuses a code renumbered to itself.
  if (analysis.entries.count(to) > 0) return refused("the new code is there already");
  const std::string key = analysis.entryAt(place->second).member.name;
  std::vector<ByteEdit> edits;
  for (const RootSpan& member : rootMembers(analysis)) {
    // Duplicates of the key are renamed along with it, or the old code would still be there. Only
    // the quoted key is replaced, never the value.
    if (member.name == key) edits.push_back({member.offset, member.nameEnd, keyOf(to)});
  }
  // The edits were all measured on the same text, so they are handed over in one call.
  return withEdits(text, std::move(edits));
}

}  // namespace pcbnames::edit
