#include "pcbtrans.h"
#include "status/status_table.h"

bool transPCBStatusEnumToString(PCBStatus status, std::string& englishName,
                                std::string& chineseName) {
  const auto code = static_cast<std::int32_t>(status);
  for (const auto& row : pcbtrans::kStatusTable) {
    if (row.code == code) {
      englishName = row.englishText;
      chineseName = row.chineseText;
      return true;
    }
  }
  chineseName = pcbtrans::kUnknownStatusChinese;
  englishName = pcbtrans::kUnknownStatusEnglish;
  return false;
}
