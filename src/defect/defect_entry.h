// What the lookup of one code finds in the defect configuration file, and the
// one place that writes a lookup's answer from it, for every reading.
#ifndef PCBTRANS_SRC_DEFECT_DEFECT_ENTRY_H
#define PCBTRANS_SRC_DEFECT_DEFECT_ENTRY_H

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
  // JSON library's type_error 302 before its string is touched. The names
  // are moved out, so an entry answers once.
  bool writeTo(std::string& englishName, std::string& chineseName);
};

}  // namespace pcbtrans

#endif
