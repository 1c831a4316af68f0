#include "defect/defect_keys.h"

#include <algorithm>
#include <utility>

#include "defect/answer_policy.h"

namespace pcbtrans {

DefectKeys::Key::Key(std::int32_t of) : code(of) {
  const std::string key = defectKey(of);
  size = static_cast<std::uint8_t>(key.copy(bytes, kMaxSize));
}

DefectKeys::DefectKeys(const std::int32_t* codes, std::size_t count) : keys_(&one_), size_(count) {
  if (count == 1) {
    one_ = Key(codes[0]);
    return;
  }
  if (count == 0) return;
  many_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) many_.emplace_back(codes[i]);
  keys_ = many_.data();
  // Codes asked in the order of their key texts, each once, as a caller that
  // walks its codes in numeric order mostly asks them, are each at their own
  // place: no sort and no index of places.
  const auto before = [](const Key& left, const Key& right) {
    return orderOfKeys(left.text(), right.text()) < 0;
  };
  if (std::adjacent_find(many_.begin(), many_.end(), [&before](const Key& left, const Key& right) {
        return !before(left, right);
      }) == many_.end()) {
    return;
  }
  // Else the codes asked in the order of their key texts, to give each text its place.
  struct Asked {
    Key key;
    std::size_t at;
  };
  std::vector<Asked> asked;
  asked.reserve(count);
  for (std::size_t i = 0; i < count; ++i) asked.push_back({many_[i], i});
  many_.clear();
  std::sort(asked.begin(), asked.end(), [&before](const Asked& left, const Asked& right) {
    return before(left.key, right.key);
  });
  placeOfCode_.resize(count);
  for (const Asked& each : asked) {
    if (many_.empty() || many_.back().text() != each.key.text()) many_.push_back(each.key);
    placeOfCode_[each.at] = many_.size() - 1;
  }
  keys_ = many_.data();
  size_ = many_.size();
}

void DefectKeys::perCode(DefectEntry* byKey, DefectEntry* entries) const {
  if (placeOfCode_.empty()) {
    if (byKey != entries) std::move(byKey, byKey + size_, entries);
    return;
  }
  // A key text's entry moves to the first code that asks it; a repeated code
  // copies it from there, each entry being consumed by its own writeTo.
  std::vector<std::size_t> firstAsking(size_, placeOfCode_.size());
  for (std::size_t asked = 0; asked < placeOfCode_.size(); ++asked) {
    const std::size_t place = placeOfCode_[asked];
    if (firstAsking[place] == placeOfCode_.size()) {
      firstAsking[place] = asked;
      entries[asked] = std::move(byKey[place]);
    } else {
      entries[asked] = entries[firstAsking[place]];
    }
  }
}

}  // namespace pcbtrans
