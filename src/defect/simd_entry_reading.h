// The entries of many codes from one SIMD parse of bytes in memory, handed
// out one at a time in the order asked: the parsed document stays while they
// are asked for and each entry is made when it is asked, so that a reading of
// a million codes holds the document and one entry, not a million entries.
#ifndef PCBTRANS_SRC_DEFECT_SIMD_ENTRY_READING_H
#define PCBTRANS_SRC_DEFECT_SIMD_ENTRY_READING_H

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "defect/defect_entry.h"
#include "defect/defect_keys.h"
#include "defect/padded_bytes.h"

namespace pcbtrans {

class SimdEntryReading {
 public:
  // Parses bytes, which must outlive the reading, for codes. The codes whose
  // entry the SIMD parse cannot decide (every one where it fails, and each
  // whose "cn" or "en" is not a string) are read here by one reference
  // reading of the bytes, which raises its exceptions before any entry is
  // handed out.
  SimdEntryReading(const PaddedBytes& bytes, std::vector<std::int32_t> codes);
  SimdEntryReading(const SimdEntryReading&) = delete;
  SimdEntryReading& operator=(const SimdEntryReading&) = delete;

  // The entry of the next code asked, exactly as defectEntriesOfBytes gives
  // it for that code.
  DefectEntry next();

 private:
  // Keeps the last value of each key text among the root's members.
  void keepLastValues(simdjson::dom::object root);
  // The places whose entry the parse leaves to the reference reading.
  std::vector<std::size_t> undecidedPlaces() const;
  // Reads the entries of the codes at places by the reference reading.
  void readByReference(const std::vector<std::size_t>& places);

  const PaddedBytes& bytes_;
  std::vector<std::int32_t> codes_;
  DefectKeys keys_;
  simdjson::dom::parser parser_;
  bool parsed_ = false;
  // By place of key text: whether the root has a member of it, and the last.
  std::vector<bool> found_;
  std::vector<simdjson::dom::element> lastValue_;
  std::map<std::size_t, DefectEntry> byReference_;  // by place of key text
  std::vector<DefectEntry> allByReference_;         // by code asked, where the parse failed
  std::size_t asked_ = 0;
};

}  // namespace pcbtrans

#endif
