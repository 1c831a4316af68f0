// The member of a parsed object that a lookup reads: where a name repeats,
// the JSON library keeps the later one, and so does every SIMD reading.
#ifndef PCBTRANS_SRC_DEFECT_LAST_MEMBER_H
#define PCBTRANS_SRC_DEFECT_LAST_MEMBER_H

#include <simdjson.h>

#include <string_view>

namespace pcbtrans {

// The last member named name of object in value; false where there is none.
inline bool lastMember(simdjson::dom::object object, std::string_view name,
                       simdjson::dom::element& value) {
  bool found = false;
  for (const auto field : object) {
    if (field.key == name) {
      value = field.value;
      found = true;
    }
  }
  return found;
}

}  // namespace pcbtrans

#endif
