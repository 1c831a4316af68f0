#include "analysis.h"

#include <sstream>

#include "codes.h"

namespace pcbnames {

const char* stateName(EntryState state) {
  switch (state) {
    case EntryState::kComplete:
      return "complete";
    case EntryState::kEnglishMissing:
      return "english-missing";
    case EntryState::kChineseMissing:
      return "chinese-missing";
    case EntryState::kNamesMissing:
      return "names-missing";
    case EntryState::kNotObject:
      return "not-an-object";
    case EntryState::kThrows:
      break;
  }
  return "throws";
}

EntryState stateOf(const Entry& entry) {
  if (entry.member->value.kind != Kind::kObject) return EntryState::kNotObject;
  const bool badChinese = entry.chinese != nullptr && entry.chinese->value.kind != Kind::kString;
  const bool badEnglish = entry.english != nullptr && entry.english->value.kind != Kind::kString;
  if (badChinese || badEnglish) return EntryState::kThrows;
  if (entry.chinese == nullptr && entry.english == nullptr) return EntryState::kNamesMissing;
  if (entry.chinese == nullptr) return EntryState::kChineseMissing;
  if (entry.english == nullptr) return EntryState::kEnglishMissing;
  return EntryState::kComplete;
}

namespace {

void collectEntries(Analysis& analysis) {
  const Node& root = analysis.located.root;
  if (root.kind != Kind::kObject) return;
  for (const Member& member : root.members) {
    const auto code = codeOfKey(member.name);
    if (!code) continue;
    Entry& entry = analysis.entries[*code];
    if (entry.member != nullptr) entry.replaced.push_back(entry.member);
    entry.member = &member;
    entry.chinese = nullptr;
    entry.english = nullptr;
    entry.replacedNames.clear();
    for (const Member& name : member.value.members) {
      const Member** slot = name.name == "cn"   ? &entry.chinese
                            : name.name == "en" ? &entry.english
                                                : nullptr;
      if (slot == nullptr) continue;
      if (*slot != nullptr) entry.replacedNames.push_back(*slot);
      *slot = &name;
    }
  }
}

}  // namespace

Analysis analyse(ConfigText text) {
  Analysis analysis;
  analysis.failure = std::move(text.failure);
  if (analysis.failure && !analysis.failure->overflow) return analysis;
  // The reader stops at the first overflowing number, where the JSON library
  // stopped, and tells where it stands.
  analysis.located = readLocated(text.bytes);
  if (analysis.failure) {
    if (analysis.located.overflowAt) analysis.failure->at = *analysis.located.overflowAt;
    return analysis;
  }
  collectEntries(analysis);
  return analysis;
}

Analysis analyse(const std::string& bytes) {
  std::istringstream input(bytes);
  return analyse(readConfigText(input));
}

}  // namespace pcbnames
