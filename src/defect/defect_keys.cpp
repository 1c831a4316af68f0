#include "defect/defect_keys.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "defect/answer_policy.h"

namespace pcbtrans {
DefectKeys::DefectKeys(const std::vector<std::int32_t>& codes) {
  keys_.reserve(codes.size());
  for (const std::int32_t code : codes) keys_.push_back({defectKey(code), code});
  if (keys_.size() <= 1) return;
  // The codes asked in the order of their key texts, to give each text its place.
  std::vector<std::size_t> order(keys_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [this](std::size_t left, std::size_t right) {
    return orderOfKeys(keys_[left].text, keys_[right].text) < 0;
  });
  std::vector<Key> sorted;
  sorted.reserve(keys_.size());
  placeOfCode_.resize(keys_.size());
  for (const std::size_t asked : order) {
    if (sorted.empty() || sorted.back().text != keys_[asked].text) {
      sorted.push_back(std::move(keys_[asked]));
    }
    placeOfCode_[asked] = sorted.size() - 1;
  }
  keys_ = std::move(sorted);
}

std::vector<DefectEntry> DefectKeys::perCode(std::vector<DefectEntry> byKey) const {
  if (placeOfCode_.empty()) return byKey;
  std::vector<DefectEntry> entries(placeOfCode_.size());
  // A key text's entry moves to the first code that asks it; a repeated code
  // copies it from there, each entry being consumed by its own writeTo.
  std::vector<std::size_t> firstAsking(byKey.size(), placeOfCode_.size());
  for (std::size_t asked = 0; asked < placeOfCode_.size(); ++asked) {
    const std::size_t place = placeOfCode_[asked];
    if (firstAsking[place] == placeOfCode_.size()) {
      firstAsking[place] = asked;
      entries[asked] = std::move(byKey[place]);
    } else {
      entries[asked] = entries[firstAsking[place]];
    }
  }
  return entries;
}

}  // namespace pcbtrans
