#include <cstdint>

#include "defect/defect_names.h"
#include "pcbtrans.h"
#include "support/config_file.h"

#ifdef PCBTRANS_FAST_PATH
#include "defect/fast_lookup.h"
#include "support/whole_file.h"
#endif

bool transDefectEnumToString(const char* configPath, PCBDefectType defectType,
                             std::string& englishName, std::string& chineseName) {
  pcbtrans::ConfigFile file;
  if (!pcbtrans::openConfigFile(configPath, file)) return false;
  const auto code = static_cast<std::int32_t>(defectType);

#ifdef PCBTRANS_FAST_PATH
  // Pipes and devices are read only as far as the parse needs, so only
  // regular files are read whole. A regular file that reports no size (procfs,
  // some FUSE file systems) may still have content, which only reading to its
  // end finds; an empty file costs nothing on that road either.
  if (file.regular && file.size > 0 && file.size <= pcbtrans::kFastPathMaxBytes) {
    const auto bytes = pcbtrans::PaddedBytes::filledBy(
        static_cast<std::size_t>(file.size), [&file](char* buffer, std::size_t size) {
          return pcbtrans::readWholeFile(file, buffer, size);
        });
    file.stream.close();
    return pcbtrans::lookupDefectBytes(bytes, code, englishName, chineseName);
  }
#endif

  auto entry = pcbtrans::readDefectEntry(file.stream, code);
  // Close before the names are written so the file is released at once.
  file.stream.close();
  return entry.writeTo(englishName, chineseName);
}
