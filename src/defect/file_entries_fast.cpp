// The reading of an open file in a build with the fast path: a regular file
// of up to kFastPathMaxBytes into memory, as far as its first value needs,
// for the SIMD parse; everything else by the reference reading.
#include <cstring>
#include <exception>

#include "defect/fast_path.h"
#include "defect/file_entries.h"
#include "defect/reference_reading.h"
#include "support/file_reading.h"

namespace pcbtrans {

std::exception_ptr defectEntriesOrEarlyErrorOfFile(ConfigFile& file, const std::int32_t* codes,
                                                   std::size_t count, DefectEntry* entries) {
  // Pipes and devices are read only as far as the parse needs, so only
  // regular files are read into memory. A regular file that reports no size
  // (procfs, some FUSE file systems) may still have content, which only
  // reading to its end finds; an empty file costs nothing on that road either.
  std::exception_ptr earlyError;
  std::uintmax_t given = 0;
  if (file.regular && file.size > 0 && file.size <= kFastPathMaxBytes) {
    earlyError = defectEntriesOrEarlyErrorOfText(
        [&file, &given](char* buffer, std::size_t size, std::exception_ptr& failure) {
          const std::size_t got = readText(file.stream, given, buffer, size, failure);
          given += got;
          return got;
        },
        [&file](char* buffer, std::size_t size) {
          // Kept where describing the file read them.
          if (size == FileEnd::kBytes && file.end.size > 0) {
            std::memcpy(buffer, file.end.bytes.data(), file.end.size);
            return file.end.size;
          }
          return readTextEnd(file.stream, file.size, buffer, size);
        },
        static_cast<std::size_t>(file.size), codes, count, entries,
        readsSmallFileInParts() ? SmallTextReading::kFirstPartThenRest
                                : SmallTextReading::kWholeAtOnce);
  } else {
    readDefectEntries(file.stream, codes, count, entries);
  }
  // Closed before any name is written, so that the file is released at once.
  file.stream.close();
  return earlyError;
}

}  // namespace pcbtrans
