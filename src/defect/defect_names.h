// Looking a defect code up in the parsed defect configuration file.
#ifndef PCBTRANS_SRC_DEFECT_DEFECT_NAMES_H
#define PCBTRANS_SRC_DEFECT_DEFECT_NAMES_H

#include <cstdint>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace pcbtrans {

constexpr const char* kUnconfiguredEnglish = "Unkonwn";
constexpr const char* kUnconfiguredChinese = "未配置缺陷名";

// The key text of a defect code: its signed decimal text.
std::string defectKey(std::int32_t code);

// Writes the names that document gives the entry under key: the configured
// "cn", the configured "en", then the fallback for each one missing. Throws
// the JSON library's type_error when a name present is not a string.
bool lookupDefectNames(const nlohmann::json& document, const std::string& key,
                       std::string& englishName, std::string& chineseName);

// Reads the first JSON value from input, then looks code up in it.
bool lookupDefectStream(std::istream& input, std::int32_t code, std::string& englishName,
                        std::string& chineseName);

}  // namespace pcbtrans

#endif
