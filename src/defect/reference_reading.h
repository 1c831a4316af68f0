// The reference reading of the defect configuration file: the JSON library's
// non-strict parse of the first value, keeping only what the lookup of one
// code needs.
#ifndef PCBTRANS_SRC_DEFECT_REFERENCE_READING_H
#define PCBTRANS_SRC_DEFECT_REFERENCE_READING_H

#include <cstdint>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace pcbtrans {

// One name member of the entry: absent, a string, or a value of another type.
struct NameMember {
  bool present = false;
  nlohmann::json::value_t type = nlohmann::json::value_t::null;
  std::string text;  // when a string
};

// What the lookup of one code finds in the file: the last root member named
// by its key text and, when that is an object, its last "cn" and "en". The
// same as a parsed document holds, where a later member replaces an earlier.
struct DefectEntry {
  bool found = false;
  bool isObject = false;
  NameMember chinese;
  NameMember english;

  // Writes the configured Chinese name, the configured English name, then the
  // fallback for each name missing. A name that is not a string raises the
  // JSON library's type_error 302 before its string is touched.
  bool writeTo(std::string& englishName, std::string& chineseName);
};

// Reads the first JSON value of input as the JSON library's stream extraction
// does, raising its parse_error and out_of_range, and keeps the entry of code.
DefectEntry readDefectEntry(std::istream& input, std::int32_t code);

// The bytes that readDefectEntry takes from input, taken from it the same
// way: a lookup of any code in them reads exactly what it would read from
// input. A parse error ends the record where it ends the reading, without
// raising; a read error of the stream still raises.
std::string recordFirstValue(std::istream& input);

// Both stages at once, on any stream: an open file or bytes in memory.
bool lookupDefectStream(std::istream& input, std::int32_t code, std::string& englishName,
                        std::string& chineseName);

}  // namespace pcbtrans

#endif
