// Why a key of the root never matches a code, for its finding.
#ifndef PCBNAMES_FINDINGS_KEY_FAULTS_H
#define PCBNAMES_FINDINGS_KEY_FAULTS_H

#include <string_view>

#include "findings/finding_kinds.h"
#include "reading/located_reader.h"

namespace pcbnames {

struct KeyFault {
  FindingKind kind;
  const char* reason;  // "it has leading zeros"
};

// Whether c is white space in a key: Unicode's White_Space, as a no-break
// space, an ideographic space and a tab alike.
bool isKeyWhiteSpace(char32_t c);

// Whether a root member is the "$schema" that tells editors which schema the
// file follows: lookups never match it, and it is no fault.
bool namesSchema(const Member& member);

// For a key that codeOfKey rejects.
KeyFault whyKeyNeverMatches(std::string_view key);

}  // namespace pcbnames

#endif
