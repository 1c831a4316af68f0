/*
 * Builds the page's whole view of one text in a single pass of tableOf, which keeps nothing
 * between calls. It reads the text, runs the repairs on it to learn which findings they would
 * settle, and groups the findings by code. Then it writes a row for each answered code, moving
 * that code's findings into it, and notes the row's offset in the text. Root members whose offset
 * no row has noted are listed apart, so that nothing in the file goes unmentioned.
 */
#include "edit/table_view.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "edit/tool_pieces.h"

namespace pcbnames::edit {
namespace {

using nlohmann::json;

// How much of a member that no row shows the page gets; the file keeps all of
// it.
constexpr std::size_t kShownBytes = 400;

// The column of the table that a finding is about.
const char* fieldOf(const Finding& finding) {
  // The member decides before the kind: a finding about "en" or "cn" goes to that column, a kind
  // that starts with "key-" to the code, and the rest to the row as a whole.
  if (finding.member == "en") return "en";
  if (finding.member == "cn") return "cn";
  const std::string kind = finding.kindName();
  if (kind.rfind("key-", 0) == 0) return "code";
  return "row";
}

json findingJson(const Finding& finding,
                 const std::set<std::pair<std::size_t, std::size_t>>& fixed) {
  // "fixable" is matched by place, not by kind: a finding counts if a repair was made at the same
  // line and column. Findings without a place share the pair {0, 0}.
  json item = {{"kind", finding.kindName()},
               {"severity", severityName(finding.severity())},
               {"message", finding.message},
               {"field", fieldOf(finding)},
               {"fixable", finding.placed ? fixed.count({finding.at.line, finding.at.column}) > 0
                                          : fixed.count({0, 0}) > 0}};
  if (finding.placed) item["at"] = {finding.at.line, finding.at.column};
  if (finding.code) item["code"] = *finding.code;
  return item;
}

json answerJson(const Answer& answer) {
  // An answer that threw has no names, so the page must look at "threw" before it reads the other
  // members.
  if (answer.threw)
    return {{"threw", true}, {"exception", answer.exception}, {"what", answer.what}};
  return {{"threw", false},
          {"named", answer.named},
          {"english", answer.english},
          {"chinese", answer.chinese},
          {"englishShown", shownAsCheckShowsIt(answer.english)},
          {"chineseShown", shownAsCheckShowsIt(answer.chinese)},
          {"englishFallback", isFallbackText(answer.english)},
          {"chineseFallback", isFallbackText(answer.chinese)}};
}

// A configured name: its text and how check shows it, or its kind where it
// is not a string.
json nameJson(const Member* member) {
  // Three cases for the page: null for a name that is absent, only a kind for a value that is no
  // string, and the text otherwise.
  if (member == nullptr) return nullptr;
  if (member->value.kind != Kind::kString) return {{"kind", kindName(member->value.kind)}};
  return {{"text", member->value.text}, {"shown", shownAsCheckShowsIt(member->value.text)}};
}

std::string shownBytes(std::string_view text, std::size_t from, std::size_t to) {
  // With from 100 and to 1000 the bytes 100 to 499 are shown, then the ellipsis. The cut counts
  // bytes and can fall within a UTF-8 character; sendJson then writes a replacement character for
  // the broken part.
  const std::size_t end = std::min(to, from + kShownBytes);
  std::string shown(text.substr(from, end - from));
  if (end < to) shown += " …";
  return shown;
}

}  // namespace

json tableOf(const std::string& text) {
  const Analysis analysis = readText(text);
  const FixResult fix = repairedByFix(text);
  std::set<std::pair<std::size_t, std::size_t>> fixed;
  json repairs = json::array();
  for (const Finding& repair : fix.repairs) {
    // Repairs that fixed nothing are left out, both from the places and from the list that the
    // page shows.
    if (!repair.fixed()) continue;
    fixed.insert(repair.placed ? std::make_pair(repair.at.line, repair.at.column)
                               : std::make_pair<std::size_t, std::size_t>(0, 0));
    repairs.push_back(repair.message);
  }

  // Filled before the rows are built, as each row takes its findings from here. Entries with the
  // same code keep the order in which they were found.
  std::multimap<std::int32_t, json> byCode;
  json fileFindings = json::array();
  for (const Finding& finding : findingsIn(analysis)) {
    json item = findingJson(finding, fixed);
    // A finding can name a code that has no entry. It would have no row to stand in, so it goes
    // with those about the whole file.
    if (finding.code && analysis.entries.count(*finding.code) > 0) {
      byCode.emplace(*finding.code, std::move(item));
    } else {
      fileFindings.push_back(std::move(item));
    }
  }

  json rows = json::array();
  std::set<std::size_t> rowOffsets;
  forEachAnswerIn(
      analysis, [&](std::int32_t code, const EntryPlace& place, AnsweredEntry&& answered) {
        // Offsets tell members apart where names cannot: of two members with the same key, the one
        // without the row is still listed among the others.
        rowOffsets.insert(place.offset);
        const Entry entry = analysis.entryAt(place);
        json row = {{"code", code},
                    {"key", shownAsCheckShowsIt(entry.member.name)},
                    {"state", stateName(answered.state)},
                    {"occurrences", place.occurrences},
                    {"screen", answerJson(answered.answer)},
                    {"findings", json::array()}};
        const bool object = entry.member.value.kind == Kind::kObject;
        row["object"] = object;
        if (object) {
          row["en"] = nameJson(entry.english);
          row["cn"] = nameJson(entry.chinese);
          json extras = json::array();
          // Only the names of further members are sent, not their values.
          for (const Member& member : entry.member.value.members) {
            if (member.name != "en" && member.name != "cn")
              extras.push_back(shownAsCheckShowsIt(member.name));
          }
          row["extras"] = std::move(extras);
          row["replaced"] = entry.replacedNames.size();
        } else {
          row["raw"] = shownBytes(text, entry.member.value.offset, entry.member.value.end);
        }
        const auto [first, last] = byCode.equal_range(code);
        // Moved out, not copied, so this relies on each code coming up once.
        for (auto it = first; it != last; ++it) row["findings"].push_back(std::move(it->second));
        rows.push_back(std::move(row));
      });

  json others = json::array();
  // Without a parsed object at the root there are no members to walk, and the list stays empty.
  if (!analysis.failure && analysis.root.kind == Kind::kObject) {
    analysis.forEachMember([&](Member&& member) {
      if (rowOffsets.count(member.offset) > 0) return;
      others.push_back({{"key", shownAsCheckShowsIt(member.name)},
                        {"at", {member.at.line, member.at.column}},
                        {"raw", shownBytes(text, member.offset, member.value.end)}});
    });
  }
  json table = {{"rows", std::move(rows)},
                {"fileFindings", std::move(fileFindings)},
                {"others", std::move(others)},
                {"repairs", std::move(repairs)},
                {"parsed", !analysis.failure},
                {"rootKind", analysis.failure ? "" : kindName(analysis.root.kind)}};
  // The page gets "trailing" only where something follows the root value.
  if (!analysis.failure && analysis.root.trailing) {
    table["trailing"] = shownBytes(text, analysis.root.end, text.size());
  }
  return table;
}

}  // namespace pcbnames::edit
