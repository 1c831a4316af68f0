// The key texts of the codes that one reading answers, for both readings to
// match the root members against.
#ifndef PCBTRANS_SRC_DEFECT_DEFECT_KEYS_H
#define PCBTRANS_SRC_DEFECT_DEFECT_KEYS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "defect/defect_entry.h"

namespace pcbtrans {

// The order of the key texts: shorter first, then by their bytes. Most root
// keys differ in length from a key text, which this tells without reading
// their bytes, as an equality test would.
inline int orderOfKeys(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  return left.compare(right);
}

// The key texts of codes, sorted (shorter first, then by their bytes) and each
// once, so that a reading keeps one entry per key text however often a code
// is asked.
class DefectKeys {
 public:
  explicit DefectKeys(const std::vector<std::int32_t>& codes);

  // How many different key texts there are; also what find returns for a
  // text that no code has.
  std::size_t size() const { return keys_.size(); }

  // The place of text among the key texts: a binary search, so that with one
  // code it costs one comparison. Inline, as it runs once per root member.
  std::size_t find(std::string_view text) const {
    std::size_t low = 0;
    std::size_t high = keys_.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      const int order = orderOfKeys(text, keys_[middle].text);
      if (order == 0) return middle;
      if (order < 0) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return keys_.size();
  }

  // A code whose key text is at place.
  std::int32_t codeAt(std::size_t place) const { return keys_[place].code; }

  // One entry per code asked, in the order asked, from one per key text.
  std::vector<DefectEntry> perCode(std::vector<DefectEntry> byKey) const;

 private:
  struct Key {
    std::string text;
    std::int32_t code;
  };
  std::vector<Key> keys_;  // in the order of orderOfKeys
  // The place of each code asked; empty where each is at its own place, as
  // one code is, which then costs no more memory.
  std::vector<std::size_t> placeOfCode_;
};

}  // namespace pcbtrans

#endif
