// One repair of "pcbnames fix": a trap that check finds, made good in the
// file, or left as it was with the reason why. The kinds are those of check,
// so that a repair names what check no longer finds.
#ifndef PCBNAMES_REPAIRS_REPAIR_H
#define PCBNAMES_REPAIRS_REPAIR_H

#include <cstdint>
#include <optional>
#include <string>

#include "findings/finding_kinds.h"
#include "reading/located_reader.h"

namespace pcbnames {

struct Repair {
  FindingKind kind = FindingKind::kFileEncoding;
  bool fixed = false;  // false: left as it was
  // False for the file's encoding, which has no place of its own.
  bool placed = true;
  Position at;
  std::optional<std::int32_t> code;
  // The key, or the member name, that it is about, as decoded.
  std::optional<std::string> member;
  // What a rename or a re-encoding turns what into: key texts, member names,
  // encoding names.
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::string message;
};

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
