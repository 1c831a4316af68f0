// The reading of an open file in a build without the fast path: the
// reference reading, as far as the first value needs.
#include "defect/file_entries.h"
#include "defect/reference_reading.h"

namespace pcbtrans {

std::exception_ptr defectEntriesOrEarlyErrorOfFile(ConfigFile& file, const std::int32_t* codes,
                                                   std::size_t count, DefectEntry* entries) {
  readDefectEntries(file.stream, codes, count, entries);
  // Closed before any name is written, so that the file is released at once.
  file.stream.close();
  return nullptr;
}

}  // namespace pcbtrans
