#include "defect/defect_keys.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "defect/answer_policy.h"

namespace pcbtrans {

DefectKeys::DefectKeys(const std::vector<std::int32_t>& codes) : placeOfCode_(codes.size()) {
  std::vector<std::string> textOfCode;
  textOfCode.reserve(codes.size());
  for (const std::int32_t code : codes) textOfCode.push_back(defectKey(code));
  // The codes asked in the order of their key texts, to give each text its place.
  std::vector<std::size_t> order(codes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&textOfCode](std::size_t left, std::size_t right) {
    return textOfCode[left] < textOfCode[right];
  });
  texts_.reserve(codes.size());
  codes_.reserve(codes.size());
  for (const std::size_t asked : order) {
    if (texts_.empty() || texts_.back() != textOfCode[asked]) {
      texts_.push_back(std::move(textOfCode[asked]));
      codes_.push_back(codes[asked]);
    }
    placeOfCode_[asked] = texts_.size() - 1;
  }
}

std::size_t DefectKeys::find(std::string_view text) const {
  std::size_t low = 0;
  std::size_t high = texts_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = text.compare(texts_[middle]);
    if (order == 0) return middle;
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return texts_.size();
}

std::vector<DefectEntry> DefectKeys::perCode(std::vector<DefectEntry> byKey) const {
  if (placeOfCode_.size() == 1) return byKey;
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
