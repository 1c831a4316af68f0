#include "reading/analysis.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "reading/codes.h"

namespace pcbnames {

Entry::Entry(Member last) : member(std::move(last)) {
  for (const Member& name : member.value.members) {
    const Member** slot = name.name == "cn" ? &chinese : name.name == "en" ? &english : nullptr;
    if (slot == nullptr) continue;
    if (*slot != nullptr) replacedNames.push_back(*slot);
    *slot = &name;
  }
}

EntryPlaces EntryPlaces::ofMembers(std::vector<value_type> members) {
  const auto byCode = [](const value_type& a, const value_type& b) { return a.first < b.first; };
  // Stable, so that the members of a code stay in file order.
  if (!std::is_sorted(members.begin(), members.end(), byCode)) {
    std::stable_sort(members.begin(), members.end(), byCode);
  }
  EntryPlaces places;
  auto kept = members.begin();
  for (auto member = members.begin(); member != members.end(); ++member) {
    if (member != members.begin() && member->first == (kept - 1)->first) {
      const std::size_t occurrences = (kept - 1)->second.occurrences;
      *(kept - 1) = *member;
      (kept - 1)->second.occurrences = occurrences + member->second.occurrences;
    } else {
      *kept++ = *member;
    }
  }
  members.erase(kept, members.end());
  members.shrink_to_fit();
  places.places_ = std::move(members);
  return places;
}

EntryPlaces::const_iterator EntryPlaces::find(std::int32_t code) const {
  const auto found = std::lower_bound(
      places_.begin(), places_.end(), code,
      [](const value_type& place, std::int32_t value) { return place.first < value; });
  return found != places_.end() && found->first == code ? found : places_.end();
}

const EntryPlace& EntryPlaces::at(std::int32_t code) const {
  const auto found = find(code);
  if (found == end()) throw std::out_of_range("no entry of code " + std::to_string(code));
  return found->second;
}

Entry Analysis::entryAt(const EntryPlace& place) const {
  return Entry(readMemberAt(text(), place.offset, place.at));
}

void Analysis::forEachMember(const MemberVisitor& each) const {
  readLocated(text(), each);
}

std::vector<std::int32_t> Analysis::codes() const {
  std::vector<std::int32_t> codes;
  codes.reserve(entries.size());
  for (const auto& item : entries) codes.push_back(item.first);
  return codes;
}

Analysis analyse(ConfigText text) {
  Analysis analysis;
  analysis.failure = std::move(text.failure);
  analysis.bytes = pcbtrans::ConfigBytes::ofText(std::move(text.bytes));
  analysis.recorded = text.recorded;
  if (analysis.failure && !analysis.failure->overflow) return analysis;
  if (analysis.failure) {
    // The reader stops at the first overflowing number, where the JSON
    // library stopped, and tells where it stands.
    analysis.root = readLocated(analysis.text(), [](Member&&) {});
    if (analysis.root.overflowAt) analysis.failure->at = *analysis.root.overflowAt;
    return analysis;
  }
  std::vector<EntryPlaces::value_type> members;
  analysis.root = readLocatedKeys(analysis.text(), [&members](Member&& member) {
    const auto code = codeOfKey(member.name);
    if (code) members.push_back({*code, EntryPlace{member.offset, member.at, 1}});
  });
  analysis.entries = EntryPlaces::ofMembers(std::move(members));
  return analysis;
}

Analysis analyse(const std::string& bytes) {
  std::istringstream input(bytes);
  return analyse(readConfigText(input));
}

}  // namespace pcbnames
