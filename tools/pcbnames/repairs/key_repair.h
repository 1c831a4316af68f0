// The code that a key which never matches one means, where it means exactly
// one: "03", "+3", " 3", "3 " and "-0" are 3, 3, 3, 3 and 0.
#ifndef PCBNAMES_REPAIRS_KEY_REPAIR_H
#define PCBNAMES_REPAIRS_KEY_REPAIR_H

#include <cstdint>
#include <string_view>

#include "findings/finding_kinds.h"

namespace pcbnames {

struct KeyRepair {
  enum class Outcome {
    kCode,        // code is what the key means
    kNoNumber,    // without white space around it and a sign, no decimal digits
    kOutOfRange,  // a number beyond the 32-bit range, which no code has
  };
  Outcome outcome = Outcome::kNoNumber;
  std::int32_t code = 0;
};

// Whether fix repairs the keys of this kind of finding: white space, a plus
// sign, leading zeros, a negative zero. A decimal point, an exponent, a key
// out of range or not a number has no one meaning as a code.
bool isRepairableKeyKind(FindingKind kind);

// The key read as a code: white space around it cut (Unicode's White_Space,
// as the key decodes: a tab, a no-break space), then an optional sign and decimal digits, of any
// number of leading zeros, whose value lies within 32 bits.
KeyRepair repairOfKey(std::string_view key);

}  // namespace pcbnames

#endif
