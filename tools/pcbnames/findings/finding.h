// One finding of "pcbnames check": its kind, where it stands, what it says,
// and the code and member it concerns. A repair of "pcbnames fix" is a
// finding too, with its remedy: what fix did about it.
#ifndef PCBNAMES_FINDINGS_FINDING_H
#define PCBNAMES_FINDINGS_FINDING_H

#include <cstdint>
#include <optional>
#include <string>

#include "findings/finding_kinds.h"
#include "reading/located_reader.h"

namespace pcbnames {

// What fix did about a finding: made it good in the file, or left it as it
// was (its message says why); and what a rename or a re-encoding turned what
// into: key texts, member names, encoding names.
struct Remedy {
  bool fixed = false;
  std::optional<std::string> from;
  std::optional<std::string> to;
};

struct Finding {
  FindingKind kind = FindingKind::kParseError;
  Position at;
  std::string message;
  // A second place that the finding points at, such as the earlier of two
  // repeated keys.
  std::optional<Position> relatedAt;
  std::string relatedMessage;
  // False for a note about the whole file, which has no place of its own and
  // follows the findings that have one.
  bool placed = true;
  // The code whose entry the finding is about, where it is about one.
  std::optional<std::int32_t> code;
  // The member it is about, as decoded: the key for the key-... kinds, "cn",
  // "en" or the look-alike for the name-... and member-... kinds.
  std::optional<std::string> member;
  // Set on the findings of fix, which are its repairs.
  std::optional<Remedy> remedy;

  bool fixed() const { return remedy && remedy->fixed; }
  Severity severity() const { return infoOf(kind).severity; }
  const char* kindName() const { return infoOf(kind).name; }
};

}  // namespace pcbnames

#endif
