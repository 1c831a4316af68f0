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
// their bytes, as an equality test would; texts of one length (a key text has
// at most eleven bytes) are compared here byte by byte, most of them told
// apart by their first bytes, without a call of the C library.
inline int orderOfKeys(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  for (std::size_t at = 0; at < left.size(); ++at) {
    const auto leftByte = static_cast<unsigned char>(left[at]);
    const auto rightByte = static_cast<unsigned char>(right[at]);
    if (leftByte != rightByte) return leftByte < rightByte ? -1 : 1;
  }
  return 0;
}

// The key texts of count codes, sorted (shorter first, then by their bytes)
// and each once, so that a reading keeps one entry per key text however often
// a code is asked. One code takes no memory of the heap.
class DefectKeys {
 public:
  DefectKeys(const std::int32_t* codes, std::size_t count);
  DefectKeys(const DefectKeys&) = delete;
  DefectKeys& operator=(const DefectKeys&) = delete;

  // How many different key texts there are; also what find returns for a
  // text that no code has.
  std::size_t size() const { return size_; }

  // The place of text among the key texts: a binary search, so that with one
  // code it costs one comparison. Inline, as it runs once per root member.
  std::size_t find(std::string_view text) const {
    std::size_t low = 0;
    std::size_t high = size_;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      const int order = orderOfKeys(text, keys_[middle].text());
      if (order == 0) return middle;
      if (order < 0) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return size_;
  }

  // The place of text as find gives it, trying hint first: where the root
  // members come in the order of the key texts, as a file written from
  // sorted codes has them, each is at the place after the one before, found
  // by one comparison in place of a search.
  std::size_t find(std::string_view text, std::size_t hint) const {
    if (hint < size_ && orderOfKeys(text, keys_[hint].text()) == 0) return hint;
    return find(text);
  }

  // A code whose key text is at place.
  std::int32_t codeAt(std::size_t place) const { return keys_[place].code; }

  // The place of the key text of the code asked at asked.
  std::size_t placeOf(std::size_t asked) const {
    return placeOfCode_.empty() ? asked : placeOfCode_[asked];
  }

  // Whether each code asked has its own key text at its own place, as one
  // code has: the entries by key text are then the entries by code, and a
  // reading fills the caller's entries directly.
  bool eachAtItsOwnPlace() const { return placeOfCode_.empty(); }

  // Moves the entries by key text into entries, one per code asked, in the
  // order asked; byKey may be entries where eachAtItsOwnPlace.
  void perCode(DefectEntry* byKey, DefectEntry* entries) const;

 private:
  // A key text held in place, so that a million keys take 16 bytes each
  // and no memory of the heap.
  struct Key {
    static constexpr std::size_t kMaxSize = 11;  // "-2147483648"
    Key() = default;
    explicit Key(std::int32_t of);
    std::string_view text() const { return {bytes, size}; }

    char bytes[kMaxSize] = {};
    std::uint8_t size = 0;
    std::int32_t code = 0;
  };
  Key one_;                // the key of a single code
  std::vector<Key> many_;  // the keys of more codes
  const Key* keys_;        // one_ or many_, in the order of orderOfKeys
  std::size_t size_;
  // The place of each code asked; empty where each is at its own place.
  std::vector<std::size_t> placeOfCode_;
};

// The entries of a reading by key text: the caller's entries where each code
// is at its own place, else memory of their own.
class EntriesByKey {
 public:
  EntriesByKey(const DefectKeys& keys, DefectEntry* entries)
      : own_(keys.eachAtItsOwnPlace() ? 0 : keys.size()),
        byKey_(keys.eachAtItsOwnPlace() ? entries : own_.data()) {}
  DefectEntry* get() const { return byKey_; }

 private:
  std::vector<DefectEntry> own_;
  DefectEntry* byKey_;
};

}  // namespace pcbtrans

#endif
