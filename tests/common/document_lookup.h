// The lookup spelled out on a whole parsed document, as the JSON library's
// stream extraction gives it: the yardstick that the library's readings are
// compared with.
#ifndef PCBTRANS_TESTS_DOCUMENT_LOOKUP_H
#define PCBTRANS_TESTS_DOCUMENT_LOOKUP_H

#include <cstdint>
#include <istream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

inline bool documentLookup(std::istream& input, std::int32_t code, std::string& englishName,
                           std::string& chineseName) {
  nlohmann::json document;
  input >> document;
  const std::string key = std::to_string(code);
  if (document.is_object() && document.contains(key)) {
    const nlohmann::json& entry = document[key];
    const bool chineseFound = entry.contains("cn");
    if (chineseFound) chineseName = entry.at("cn").get<std::string>();
    const bool englishFound = entry.contains("en");
    if (englishFound) englishName = entry.at("en").get<std::string>();
    if (!chineseFound) chineseName = "未配置缺陷名";
    if (!englishFound) englishName = "Unkonwn";
    return chineseFound && englishFound;
  }
  chineseName = "未配置缺陷名";
  englishName = "Unkonwn";
  return false;
}

inline bool documentLookup(const std::string& bytes, std::int32_t code, std::string& englishName,
                           std::string& chineseName) {
  std::istringstream input(bytes);
  return documentLookup(input, code, englishName, chineseName);
}

}  // namespace testing_support

#endif
