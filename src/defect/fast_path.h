// The fast path of the defect lookup: a SIMD parse of the whole file for the
// common answer, with the JSON library's reading of the same bytes for
// everything else, so that every outcome stays the JSON library's.
#ifndef PCBTRANS_SRC_DEFECT_FAST_PATH_H
#define PCBTRANS_SRC_DEFECT_FAST_PATH_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "defect/defect_entry.h"
#include "defect/padded_bytes.h"

namespace pcbtrans {

// Files larger than this keep the streaming reading.
constexpr std::uintmax_t kFastPathMaxBytes = 64u << 20;

// The entries of count codes in the JSON text bytes from one SIMD parse, with
// one reference reading of the same bytes behind it for the codes that it
// cannot decide: entries[i] answers exactly as readDefectEntries over the
// bytes does for codes[i], raising the same exceptions. The entries are the
// caller's memory, so that one code asks none of the heap for them.
void defectEntriesOfBytes(const PaddedBytes& bytes, const std::int32_t* codes, std::size_t count,
                          DefectEntry* entries);
std::vector<DefectEntry> defectEntriesOfBytes(const PaddedBytes& bytes,
                                              const std::vector<std::int32_t>& codes);

// Looks code up in the JSON text bytes, exactly as the reference reading of
// the same bytes (lookupDefectStream) does.
bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName);

// Reads the next size bytes of a text into buffer and returns how many came,
// fewer only where the text ends or a read fails. Where a read fails, failure
// is set to the exception that the stream raises for it, and nothing after
// it is asked for.
using TextSource =
    std::function<std::size_t(char* buffer, std::size_t size, std::exception_ptr& failure)>;

// Reads the last bytes of the text, size of them as its file holds them (or
// fewer, where its reading translates them), into buffer, without moving the
// place where the source goes on; returns how many, 0 where it cannot.
using TextEnd = std::function<std::size_t(char* buffer, std::size_t size)>;

// A text of at most kWholeReadFactor times the first part whose last bytes
// can end an object or an array is read whole and parsed whole first, unless
// its first value ends within its first kilobyte: whole at once, or, where
// the platform's reading costs more by the byte (SmallTextReading), its first
// part and then the rest only where that value does not end there.
// Otherwise its first bytes are read at once: a file of some hundred entries
// whole, or the start of a larger one, in which the end of the first value is
// looked for. Where it is not there, the value is long: where the text is at
// most kWholeReadFactor times the first part, or where its last bytes can end
// the value and it is at most kWholeReadFactor times the bytes read so far,
// the rest is read whole and parsed with them before it is scanned (where it
// can be one value); otherwise in parts as large as all bytes before them,
// each scanned, until the end is found. An error at the first member or
// element, or one within the first 4 KiB of a text that cannot be one value,
// is told by the reference reading of those bytes before more is read.
constexpr std::size_t kFirstReadBytes = 16u << 10;
constexpr std::size_t kWholeReadFactor = 16;

// How such a small text is read.
enum class SmallTextReading { kWholeAtOnce, kFirstPartThenRest };

// The entries of count codes in the text of at most maxSize bytes that source
// reads (end reading its last bytes), exactly as the reference reading of the
// whole text gives them, and as it would read the text from a stream: where a
// read fails before the end of the first value (or before the byte after a
// root number), the failure is raised where that reading would need the bytes
// that did not come, and after that end it changes nothing. Content after the
// first value is read at most as far as said above, and parsed only by a
// parse of the whole text where the text can be one value.
void defectEntriesOfText(const TextSource& source, const TextEnd& end, std::size_t maxSize,
                         const std::int32_t* codes, std::size_t count, DefectEntry* entries,
                         SmallTextReading smallReading = SmallTextReading::kWholeAtOnce);
std::vector<DefectEntry> defectEntriesOfText(const TextSource& source, const TextEnd& end,
                                             std::size_t maxSize,
                                             const std::vector<std::int32_t>& codes);

// The same, except that an early error (one that the reference reading of the
// first bytes raises before more is read or parsed) is returned, as the
// exception that the reading raises for it, rather than raised: the caller
// raises it from its own frame, and an exception costs by the frames it
// unwinds, which is most of what such an error costs. Nothing else is
// returned: every other error raises.
std::exception_ptr defectEntriesOrEarlyErrorOfText(
    const TextSource& source, const TextEnd& end, std::size_t maxSize, const std::int32_t* codes,
    std::size_t count, DefectEntry* entries,
    SmallTextReading smallReading = SmallTextReading::kWholeAtOnce);

// The lookup of code in such a text.
bool lookupDefectText(const TextSource& source, const TextEnd& end, std::size_t maxSize,
                      std::int32_t code, std::string& englishName, std::string& chineseName,
                      SmallTextReading smallReading = SmallTextReading::kWholeAtOnce);

}  // namespace pcbtrans

#endif
