// The fast path of the defect lookup: a SIMD parse of the whole file for the
// common answer, with the JSON library's reading of the same bytes for
// everything else, so that every outcome stays the JSON library's.
#ifndef PCBTRANS_SRC_DEFECT_FAST_PATH_H
#define PCBTRANS_SRC_DEFECT_FAST_PATH_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "defect/defect_entry.h"
#include "defect/padded_bytes.h"

namespace pcbtrans {

// Files larger than this keep the streaming reading.
constexpr std::uintmax_t kFastPathMaxBytes = 64u << 20;

// The entries of codes in the JSON text bytes from one SIMD parse, with one
// reference reading of the same bytes behind it for the codes that it cannot
// decide: entry i answers exactly as readDefectEntries over the bytes does
// for codes[i], raising the same exceptions.
std::vector<DefectEntry> defectEntriesOfBytes(const PaddedBytes& bytes,
                                              const std::vector<std::int32_t>& codes);

// Looks code up in the JSON text bytes, exactly as the reference reading of
// the same bytes (lookupDefectStream) does.
bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName);

// Reads the next size bytes of a text into buffer and returns how many came,
// fewer only where the text ends.
using TextSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// The first bytes of a text are read at once (an ordinary file of some
// thousand entries whole); beyond them, parts of growing size, each seven
// times the bytes before it, until the end of the first value is found or
// the text ends.
constexpr std::size_t kFirstReadBytes = 128u << 10;
constexpr std::size_t kPartGrowth = 7;

// The entries of codes in the text of at most maxSize bytes that source
// reads, exactly as the reference reading of the whole text gives them. It
// reads no further than the part in which the first value ends, and parses no
// further than that end.
std::vector<DefectEntry> defectEntriesOfText(const TextSource& source, std::size_t maxSize,
                                             const std::vector<std::int32_t>& codes);

// The lookup of code in such a text.
bool lookupDefectText(const TextSource& source, std::size_t maxSize, std::int32_t code,
                      std::string& englishName, std::string& chineseName);

}  // namespace pcbtrans

#endif
