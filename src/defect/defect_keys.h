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

// The key texts of codes, sorted and each once, so that a reading keeps one
// entry per key text however often a code is asked.
class DefectKeys {
 public:
  explicit DefectKeys(const std::vector<std::int32_t>& codes);

  // How many different key texts there are; also what find returns for a
  // text that no code has.
  std::size_t size() const { return texts_.size(); }

  // The place of text among the key texts: a binary search, so that with one
  // code it costs one comparison.
  std::size_t find(std::string_view text) const;

  // A code whose key text is at place.
  std::int32_t codeAt(std::size_t place) const { return codes_[place]; }

  // One entry per code asked, in the order asked, from one per key text.
  std::vector<DefectEntry> perCode(std::vector<DefectEntry> byKey) const;

 private:
  std::vector<std::string> texts_;
  std::vector<std::int32_t> codes_;       // by place
  std::vector<std::size_t> placeOfCode_;  // by code asked
};

}  // namespace pcbtrans

#endif
