// What the lookups of the library see in a defect configuration file, with
// the places in the file where it stands.
#ifndef PCBNAMES_ANALYSIS_H
#define PCBNAMES_ANALYSIS_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config_reader.h"
#include "located_reader.h"

namespace pcbnames {

// The entry that a lookup of one code finds: the last member of the root with
// that key text, and in it the last "cn" and "en".
struct Entry {
  const Member* member = nullptr;
  std::vector<const Member*> replaced;  // earlier members with the same key
  const Member* chinese = nullptr;
  const Member* english = nullptr;
  std::vector<const Member*> replacedNames;  // earlier "cn" and "en"
};

enum class EntryState {
  kComplete,
  kEnglishMissing,
  kChineseMissing,
  kNamesMissing,
  kNotObject,
  kThrows
};

const char* stateName(EntryState state);
EntryState stateOf(const Entry& entry);

struct Analysis {
  std::optional<JsonFailure> failure;
  LocatedDocument located;
  std::map<std::int32_t, Entry> entries;  // by code
};

// What a lookup sees in the text that readConfigText gave.
Analysis analyse(ConfigText text);
// The same for a whole file's bytes in memory.
Analysis analyse(const std::string& bytes);

}  // namespace pcbnames

#endif
