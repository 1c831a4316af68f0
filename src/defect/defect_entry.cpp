#include "defect/defect_entry.h"

#include <utility>

#include "defect/answer_policy.h"

namespace pcbtrans {
namespace {

// A name that is not a string raises exactly what the JSON library's
// conversion of such a value to a string raises.
void requireString(const NameMember& name) {
  using Json = nlohmann::json;
  if (name.type != Json::value_t::string) Json(name.type).get<std::string>();
}

}  // namespace

bool DefectEntry::writeTo(std::string& englishName, std::string& chineseName) {
  if (!found || !isObject) return writeFallbacks(false, false, englishName, chineseName);
  if (chinese.present) {
    requireString(chinese);
    chineseName = std::move(chinese.text);
  }
  if (english.present) {
    requireString(english);
    englishName = std::move(english.text);
  }
  return writeFallbacks(chinese.present, english.present, englishName, chineseName);
}

}  // namespace pcbtrans
