// What both builds share of reading an open file for many codes.
#include "defect/file_entries.h"

namespace pcbtrans {

void defectEntriesOfFile(ConfigFile& file, const std::int32_t* codes, std::size_t count,
                         DefectEntry* entries) {
  const std::exception_ptr earlyError =
      defectEntriesOrEarlyErrorOfFile(file, codes, count, entries);
  if (earlyError != nullptr) std::rethrow_exception(earlyError);
}

std::vector<DefectEntry> defectEntriesOfFile(ConfigFile& file,
                                             const std::vector<std::int32_t>& codes) {
  std::vector<DefectEntry> entries(codes.size());
  defectEntriesOfFile(file, codes.data(), codes.size(), entries.data());
  return entries;
}

}  // namespace pcbtrans
