#include <cstdint>

#include "defect/defect_names.h"
#include "pcbtrans.h"
#include "support/config_file.h"

bool transDefectEnumToString(const char* configPath, PCBDefectType defectType,
                             std::string& englishName, std::string& chineseName) {
  pcbtrans::ConfigFile file;
  if (!pcbtrans::openConfigFile(configPath, file)) return false;

  nlohmann::json document;
  file.stream >> document;
  // Close before the lookup so the file is released as early as possible.
  file.stream.close();
  return pcbtrans::lookupDefectNames(document,
                                     pcbtrans::defectKey(static_cast<std::int32_t>(defectType)),
                                     englishName, chineseName);
}
