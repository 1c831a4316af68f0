// The kinds of finding that "pcbnames fix" repairs. A repair is a finding of
// check with its remedy (findings/finding.h): the trap made good in the file,
// or left as it was with the reason why, so that a repair names what check no
// longer finds.
#ifndef PCBNAMES_REPAIRS_REPAIR_H
#define PCBNAMES_REPAIRS_REPAIR_H

#include "findings/finding.h"
#include "findings/finding_kinds.h"

namespace pcbnames {

// The kinds of finding that fix repairs, or reports as left where a repair
// would be a guess; a file that does not parse is left with its error.
inline constexpr FindingKind kFixKinds[] = {
    FindingKind::kParseError,
    FindingKind::kNumberOverflow,
    FindingKind::kFileEncoding,
    FindingKind::kKeyWhiteSpace,
    FindingKind::kKeyPlusSign,
    FindingKind::kKeyNegativeZero,
    FindingKind::kKeyLeadingZeros,
    FindingKind::kKeyRepeated,
    FindingKind::kNameRepeated,
    FindingKind::kMemberLookAlike,
    FindingKind::kMemberLookAlikeBesideReal,
};

constexpr bool isFixKind(FindingKind kind) {
  for (const FindingKind fixKind : kFixKinds) {
    if (fixKind == kind) return true;
  }
  return false;
}

}  // namespace pcbnames

#endif
