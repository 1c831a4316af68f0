// Where the lookups of the library find things in a defect configuration
// file: per code, where the entry that lookups find stands and how often its
// key occurs. The entry itself is read again from the text when it is asked
// for, so that memory grows with the number of codes, not with the number of
// members. What a lookup answers is the library's to say (answers.h); this is
// for the places and the findings of check.
#ifndef PCBNAMES_READING_ANALYSIS_H
#define PCBNAMES_READING_ANALYSIS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defect/config_bytes.h"
#include "reading/config_reader.h"
#include "reading/located_reader.h"
#include "reading/root_codes.h"

namespace pcbnames {

// The entry that a lookup of one code finds: the last member of the root with
// that key text, and in it the last "cn" and "en". It points into member, so
// it is moved, never copied.
struct Entry {
  explicit Entry(Member last);
  Entry(Entry&&) = default;
  Entry& operator=(Entry&&) = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() = default;

  Member member;
  const Member* chinese = nullptr;
  const Member* english = nullptr;
  std::vector<const Member*> replacedNames;  // earlier "cn" and "en"
};

// Where the entry of a code stands, and how often its key occurs.
struct EntryPlace {
  std::size_t offset = 0;  // of the last member with the key
  Position at;
  std::size_t occurrences = 0;
};

// The places of the codes in numeric order, held in one sorted array: found
// by code, or walked as pairs of code and place, as a sorted map of them is.
class EntryPlaces {
 public:
  using value_type = std::pair<std::int32_t, EntryPlace>;
  using const_iterator = std::vector<value_type>::const_iterator;
  using iterator = const_iterator;

  EntryPlaces() = default;
  // The places in text of the codes that RootCodes gathered.
  static EntryPlaces ofCodes(std::string_view text, const std::vector<CodeOffset>& codes);

  const_iterator begin() const { return places_.begin(); }
  const_iterator end() const { return places_.end(); }
  const_iterator find(std::int32_t code) const;
  std::size_t count(std::int32_t code) const { return find(code) == end() ? 0 : 1; }
  // The place of code, which must be there (std::out_of_range otherwise).
  const EntryPlace& at(std::int32_t code) const;
  std::size_t size() const { return places_.size(); }
  bool empty() const { return places_.empty(); }

 private:
  std::vector<value_type> places_;
};

struct Analysis {
  std::optional<JsonFailure> failure;
  // What readConfigText read, kept once: for the places and findings, and for
  // the library's answers, which a prefix of the file that holds what lookups
  // read gives as the whole file does.
  pcbtrans::ConfigBytes bytes;
  std::size_t recorded = 0;  // of them, the bytes that lookups read
  LocatedRoot root;
  EntryPlaces entries;  // by code

  // The entry at place, read again from the text.
  Entry entryAt(const EntryPlace& place) const;
  // The members of the root, read again, in file order.
  void forEachMember(const MemberVisitor& each) const;
  // The codes that lookups find, in numeric order.
  std::vector<std::int32_t> codes() const;
  std::string_view text() const { return bytes.text(); }
};

// Where lookups find what, in the text that readConfigText gave.
Analysis analyse(ConfigText text);
// The same for a whole file's bytes in memory.
Analysis analyse(const std::string& bytes);

}  // namespace pcbnames

#endif
