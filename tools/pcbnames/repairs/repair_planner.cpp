#include "repairs/repair_planner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "defect/answer_policy.h"
#include "findings/checker.h"
#include "findings/key_faults.h"
#include "findings/meant_name.h"
#include "reading/codes.h"
#include "repairs/byte_edits.h"
#include "repairs/encoding_repair.h"
#include "repairs/key_repair.h"
#include "text/display.h"

namespace pcbnames {
namespace {

std::string placeOf(Position at) {
  return std::to_string(at.line) + ":" + std::to_string(at.column);
}

std::string codeName(std::int32_t code) {
  return "code " + std::to_string(code);
}

Finding repairAt(FindingKind kind, bool fixed, Position at, std::optional<std::int32_t> code,
                 const std::string& member, std::string message) {
  Finding repair;
  repair.kind = kind;
  repair.remedy = Remedy{fixed, std::nullopt, std::nullopt};
  repair.at = at;
  repair.code = code;
  repair.member = member;
  repair.message = std::move(message);
  return repair;
}

// A file that does not parse: every lookup throws, and nothing in it can be
// found to repair.
Finding leftUnread(const JsonFailure& failure) {
  Finding repair;
  repair.remedy = Remedy{};
  repair.kind = failure.overflow ? FindingKind::kNumberOverflow : FindingKind::kParseError;
  repair.at = failure.at;
  repair.message = failure.message + "; fix repairs nothing in a file that does not parse";
  return repair;
}

// The name of an entry whose value is no string: the lookup of its code
// throws type_error.302 once it counts.
const char* nameNotAString(const Entry& entry) {
  if (entry.chinese != nullptr && entry.chinese->value.kind != Kind::kString) return "cn";
  if (entry.english != nullptr && entry.english->value.kind != Kind::kString) return "en";
  return nullptr;
}

// Plans the repairs of the root members of a file that parses, as byte
// edits of its text. A member removed takes everything from its first byte
// to the first byte of the member after it (there always is one: the later
// repeat that replaces it), so its comma and the white space after the comma
// go with it, and the white space before it stays for the member that now
// takes its place.
class Planner {
 public:
  explicit Planner(const Analysis& analysis) : analysis_(analysis) {}

  // One reading of the members: those of codes are planned as they come;
  // of the keys that never match, whether one is the last of its key is
  // known only at the end, so their places are kept and they are planned
  // after, each read again.
  void plan() {
    std::optional<std::size_t> removing;  // the start of a member removed up to the next one
    std::vector<KeyWithoutCode> withoutCode;
    analysis_.forEachMember([this, &removing, &withoutCode](Member&& member) {
      if (removing) {
        edits_.push_back({*removing, member.offset, {}});
        removing.reset();
      }
      if (!withoutCode.empty() && !withoutCode.back().next) {
        withoutCode.back().next = member.offset;
      }
      const auto code = codeOfKey(member.name);
      if (!code) {
        if (namesSchema(member)) return;
        lastOfKeysWithoutCode_.insert_or_assign(member.name, Place{member.offset, member.at});
        withoutCode.push_back({Place{member.offset, member.at}, std::nullopt, member.name});
        return;
      }
      const EntryPlace& last = analysis_.entries.at(*code);
      if (member.offset == last.offset) {
        planEntry(*code, Entry(std::move(member)));
        return;
      }
      removing = member.offset;
      repairs_.push_back(repairAt(FindingKind::kKeyRepeated, true, member.at, code, member.name,
                                  "removed the entry of " + codeName(*code) +
                                      " that the later one at " + placeOf(last.at) + " replaces"));
    });
    countKeysToBe();
    for (const KeyWithoutCode& key : withoutCode) {
      const Place& later = lastOfKeysWithoutCode_.at(key.name);
      if (later.offset == key.place.offset) {
        planKey(readMemberAt(analysis_.text(), key.place.offset, key.place.at));
        continue;
      }
      edits_.push_back({key.place.offset, key.next.value_or(key.place.offset), {}});
      repairs_.push_back(repairAt(FindingKind::kKeyRepeated, true, key.place.at, std::nullopt,
                                  key.name,
                                  "removed the entry of key " + quotedIdentifier(key.name) +
                                      " that the later one at " + placeOf(later.at) + " replaces"));
    }
  }

  std::vector<ByteEdit> edits_;
  std::vector<Finding> repairs_;

 private:
  // How many of the last ones of the keys that never match would become
  // the key of each code: the earlier repeats of a key go, as the repeats
  // of a code's key do.
  void countKeysToBe() {
    for (const auto& [key, last] : lastOfKeysWithoutCode_) {
      if (!isRepairableKeyKind(whyKeyNeverMatches(key).kind)) continue;
      const KeyRepair repair = repairOfKey(key);
      if (repair.outcome == KeyRepair::Outcome::kCode) ++keysToBe_[repair.code];
    }
  }

  // A key that never matches becomes the key of the code it means, where it
  // means one, no other key is or would become that key, and the lookup of
  // the code would not throw.
  void planKey(Member&& member) {
    const FindingKind kind = whyKeyNeverMatches(member.name).kind;
    if (!isRepairableKeyKind(kind)) return;
    const KeyRepair repair = repairOfKey(member.name);
    const std::string shown = "key " + quotedIdentifier(member.name);
    // The key and its place, kept apart from the member, which the entry
    // below takes over.
    const std::string name = member.name;
    const Position at = member.at;
    const auto leave = [&](const std::string& why) {
      repairs_.push_back(repairAt(kind, false, at, std::nullopt, name, shown + ": " + why));
    };
    if (repair.outcome == KeyRepair::Outcome::kNoNumber) {
      leave("it is no number even without white space around it and a sign");
      return;
    }
    if (repair.outcome == KeyRepair::Outcome::kOutOfRange) {
      leave("its number lies outside the 32-bit range");
      return;
    }
    const std::string key = pcbtrans::defectKey(repair.code);
    const std::string code = codeName(repair.code);
    if (analysis_.entries.count(repair.code) != 0) {
      leave(code + " has the key " + quoted(key) + " already");
      return;
    }
    if (keysToBe_.at(repair.code) > 1) {
      leave("another key would become " + quoted(key) + " too");
      return;
    }
    const Entry entry(std::move(member));
    if (const char* notString = nameNotAString(entry)) {
      leave("its \"" + std::string(notString) + "\" is no string, so that the lookup of " + code +
            " would throw");
      return;
    }
    edits_.push_back({entry.member.offset, entry.member.nameEnd, "\"" + key + "\""});
    Finding& made = repairs_.emplace_back(repairAt(
        kind, true, entry.member.at, repair.code, entry.member.name, shown + " -> " + quoted(key)));
    made.remedy->from = entry.member.name;
    made.remedy->to = key;
    planEntry(repair.code, entry);
  }

  // In the entry that lookups find: earlier "cn" and "en" removed, and
  // look-alike member names renamed.
  void planEntry(std::int32_t code, const Entry& entry) {
    const Node& value = entry.member.value;
    if (value.kind != Kind::kObject) return;
    for (const Member* earlier : entry.replacedNames) {
      const auto index = static_cast<std::size_t>(earlier - value.members.data());
      edits_.push_back({earlier->offset, value.members[index + 1].offset, {}});
      const Member* later = earlier->name == "cn" ? entry.chinese : entry.english;
      repairs_.push_back(
          repairAt(FindingKind::kNameRepeated, true, earlier->at, code, earlier->name,
                   "removed the replaced " + quotedIdentifier(earlier->name) + " of " +
                       codeName(code) + "; the later one at " + placeOf(later->at) + " counts"));
    }
    // What each member's name is taken for, read once for both names; "cn"
    // and "en" themselves are taken for what they are.
    std::vector<std::string> meant;
    meant.reserve(value.members.size());
    for (const Member& member : value.members) {
      const bool real = member.name == "cn" || member.name == "en";
      meant.push_back(real ? member.name : meantName(member.name));
    }
    planLookAlikes(code, entry, meant, "cn", entry.chinese);
    planLookAlikes(code, entry, meant, "en", entry.english);
  }

  // The one look-alike of name becomes name, where the entry has no real
  // member of it and the look-alike's value is a string; otherwise each
  // look-alike stays. meant holds what each member's name is taken for.
  void planLookAlikes(std::int32_t code, const Entry& entry, const std::vector<std::string>& meant,
                      const std::string& name, const Member* real) {
    std::vector<const Member*> alikes;
    const std::vector<Member>& members = entry.member.value.members;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].name != name && meant[i] == name) alikes.push_back(&members[i]);
    }
    for (const Member* alike : alikes) {
      const std::string shown = "member " + quotedIdentifier(alike->name) + " of " +
                                codeName(code) + " -> " + quoted(name);
      const std::string staying =
          "member " + quotedIdentifier(alike->name) + " of " + codeName(code) + ": ";
      const auto leave = [&](FindingKind kind, const std::string& why) {
        repairs_.push_back(repairAt(kind, false, alike->at, code, alike->name, staying + why));
      };
      if (real != nullptr) {
        leave(FindingKind::kMemberLookAlikeBesideReal,
              "the entry's " + quoted(name) + " gives the name");
      } else if (alikes.size() > 1) {
        leave(FindingKind::kMemberLookAlike,
              "the entry has " + std::to_string(alikes.size()) + " look-alikes of " + quoted(name));
      } else if (alike->value.kind != Kind::kString) {
        leave(FindingKind::kMemberLookAlike, "it holds no string, so that as " + quoted(name) +
                                                 " it would make the lookup of " + codeName(code) +
                                                 " throw");
      } else {
        // The member name as JSON spells it, whatever a screen shows of it:
        // "cn" or "en", which need no escape, as the keys above.
        edits_.push_back({alike->offset, alike->nameEnd, "\"" + name + "\""});
        Finding& made = repairs_.emplace_back(
            repairAt(FindingKind::kMemberLookAlike, true, alike->at, code, alike->name, shown));
        made.remedy->from = alike->name;
        made.remedy->to = name;
      }
    }
  }

  struct Place {
    std::size_t offset;
    Position at;
  };
  // A member whose key never matches, and where the member after it starts.
  struct KeyWithoutCode {
    Place place;
    std::optional<std::size_t> next;
    std::string name;
  };

  const Analysis& analysis_;
  std::map<std::string, Place> lastOfKeysWithoutCode_;
  std::map<std::int32_t, std::size_t> keysToBe_;
};

// Whether check's finding is an error or a warning of a kind that fix does
// not repair.
bool isUnrepaired(const Finding& finding) {
  return !isFixKind(finding.kind) && finding.severity() != Severity::kNote;
}

// How many of check's findings in a file that parses are unrepaired ones.
std::size_t unrepairedIn(const Analysis& analysis) {
  if (analysis.failure) return 0;
  std::size_t count = 0;
  checkConfig(analysis, [&count](const Finding& finding) {
    if (isUnrepaired(finding)) ++count;
  });
  return count;
}

// What check finds in the repaired file, from one pass over it: of the
// kinds that fix repairs, where it is not exactly what was left (as many
// findings of each kind as were left, and no more), and how many findings
// are unrepaired ones.
struct RepairedCheck {
  std::vector<Finding> unheld;
  std::size_t unrepaired = 0;
};

RepairedCheck checkRepaired(const Analysis& after, const std::vector<Finding>& repairs) {
  std::map<FindingKind, std::size_t> left;
  for (const Finding& repair : repairs) {
    if (!repair.fixed()) ++left[repair.kind];
  }
  RepairedCheck checked;
  std::map<FindingKind, std::vector<Finding>> found;
  checkConfig(after, [&found, &checked](const Finding& finding) {
    if (isFixKind(finding.kind)) found[finding.kind].push_back(finding);
    if (isUnrepaired(finding)) ++checked.unrepaired;
  });
  if (after.failure) checked.unrepaired = 0;
  for (const FindingKind kind : kFixKinds) {
    const std::vector<Finding>& findings = found[kind];
    if (findings.size() == left[kind]) continue;
    if (findings.empty()) {
      Finding vanished;
      vanished.kind = kind;
      vanished.placed = false;
      vanished.message = "what was left as it was is no longer found";
      checked.unheld.push_back(std::move(vanished));
    }
    checked.unheld.insert(checked.unheld.end(), findings.begin(), findings.end());
  }
  return checked;
}

}  // namespace

std::size_t RepairPlan::fixedCount() const {
  return static_cast<std::size_t>(
      std::count_if(repairs.begin(), repairs.end(), [](const Finding& r) { return r.fixed(); }));
}

std::size_t RepairPlan::leftCount() const {
  return repairs.size() - fixedCount();
}

std::vector<std::int32_t> RepairPlan::codesOfEither() const {
  std::vector<std::int32_t> codes = before.codes();
  for (const Finding& repair : repairs) {
    if (repair.fixed() && repair.code) codes.push_back(*repair.code);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

RepairPlan planEdits(const std::string& original, std::optional<SourceEncoding> named) {
  RepairPlan plan;
  plan.before = analyse(original);
  std::string reencoded;
  bool converted = false;
  if (plan.before.failure && !plan.before.failure->overflow) {
    auto encoding = repairEncoding(original, plan.before, named);
    if (!encoding) {
      plan.repairs.push_back(leftUnread(*plan.before.failure));
      return plan;
    }
    converted = encoding->repair.fixed();
    plan.repairs.push_back(std::move(encoding->repair));
    if (!converted) return plan;
    reencoded = std::move(encoding->utf8);
  } else if (named) {
    if (auto unneeded = unneededEncoding(original, *named)) {
      plan.repairs.push_back(std::move(*unneeded));
      return plan;
    }
  }

  const std::string& text = converted ? reencoded : original;
  Analysis reading;
  if (converted) reading = analyse(text);
  const Analysis& analysis = converted ? reading : plan.before;
  std::vector<ByteEdit> edits;
  if (analysis.failure) {
    plan.repairs.push_back(leftUnread(*analysis.failure));
  } else if (analysis.root.kind == Kind::kObject) {
    Planner planner(analysis);
    planner.plan();
    edits = std::move(planner.edits_);
    std::move(planner.repairs_.begin(), planner.repairs_.end(), std::back_inserter(plan.repairs));
  }
  std::stable_sort(
      plan.repairs.begin(), plan.repairs.end(), [](const Finding& a, const Finding& b) {
        if (a.placed != b.placed) return !a.placed;
        return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
      });
  if (edits.empty() && !converted) {
    // A file with nothing to repair is not checked again: fix says only so.
    if (!plan.repairs.empty()) plan.unrepaired = unrepairedIn(analysis);
    return plan;
  }
  plan.changed = true;
  plan.edits = std::move(edits);
  plan.reencoded = converted;
  if (converted) plan.repaired = std::move(reencoded);
  return plan;
}

void applyRepairs(RepairPlan& plan, std::string_view original) {
  if (!plan.changed) return;
  const std::string reencoded = plan.reencoded ? std::move(plan.repaired) : std::string();
  plan.repaired = applyEdits(plan.reencoded ? reencoded : original, std::move(plan.edits));
  plan.edits.clear();
  plan.reencoded = false;
}

void checkRepairs(RepairPlan& plan) {
  if (!plan.changed) return;
  plan.after = analyse(plan.repaired);
  RepairedCheck checked = checkRepaired(plan.after, plan.repairs);
  plan.unheld = std::move(checked.unheld);
  plan.unrepaired = checked.unrepaired;
}

RepairPlan planRepairs(const std::string& original, std::optional<SourceEncoding> named) {
  RepairPlan plan = planEdits(original, named);
  applyRepairs(plan, original);
  checkRepairs(plan);
  return plan;
}

}  // namespace pcbnames
