// The reference reading of the defect configuration file: the JSON library's
// non-strict parse of the first value, keeping only what the lookups of the
// codes asked need.
#ifndef PCBTRANS_SRC_DEFECT_REFERENCE_READING_H
#define PCBTRANS_SRC_DEFECT_REFERENCE_READING_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <string>
#include <vector>

#include "defect/defect_entry.h"

namespace pcbtrans {

// Reads the first JSON value of input as the JSON library's stream extraction
// does, raising its parse_error and out_of_range, and keeps the entry of each
// of count codes in one pass: entries[i] is that of codes[i], a repeated code
// getting an equal entry.
void readDefectEntries(std::istream& input, const std::int32_t* codes, std::size_t count,
                       DefectEntry* entries);

// The same, but an error that the JSON library's parser meets is returned, as
// the exception that stream extraction raises for it, rather than raised: the
// caller raises it from its own frame, which the exception then unwinds from,
// not from the parser's depth. A read error of the stream still raises.
std::exception_ptr readDefectEntriesOrParseError(std::istream& input, const std::int32_t* codes,
                                                 std::size_t count, DefectEntry* entries);

// The same, the entries returned.
std::vector<DefectEntry> readDefectEntries(std::istream& input,
                                           const std::vector<std::int32_t>& codes);

// The entry of code alone.
DefectEntry readDefectEntry(std::istream& input, std::int32_t code);

// The bytes that readDefectEntry takes from input, taken from it the same
// way: a lookup of any code in them reads exactly what it would read from
// input. A parse error ends the record where it ends the reading, without
// raising; a read error of the stream still raises.
std::string recordFirstValue(std::istream& input);

// Both stages at once, on any stream: an open file or bytes in memory.
bool lookupDefectStream(std::istream& input, std::int32_t code, std::string& englishName,
                        std::string& chineseName);

}  // namespace pcbtrans

#endif
