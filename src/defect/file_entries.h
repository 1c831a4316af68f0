// The reading of an open defect configuration file as transDefectEnumToString
// reads it, for any number of codes: the exported function asks it for its
// one code, pcbnames for every code it is given, so that both answer by the
// same code.
#ifndef PCBTRANS_SRC_DEFECT_FILE_ENTRIES_H
#define PCBTRANS_SRC_DEFECT_FILE_ENTRIES_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "defect/defect_entry.h"
#include "support/config_file.h"

namespace pcbtrans {

// Reads file, open as the opening stage leaves it, and closes it before it
// returns: entries[i] is the entry of codes[i]. It raises what the lookup
// raises while reading (parse_error, out_of_range, std::ios_base::failure,
// std::bad_alloc), the file closed; a name that is not a string raises its
// type_error in writeTo, for its code alone. The entries are the caller's
// memory, so that one code asks none of the heap for them.
void defectEntriesOfFile(ConfigFile& file, const std::int32_t* codes, std::size_t count,
                         DefectEntry* entries);

std::vector<DefectEntry> defectEntriesOfFile(ConfigFile& file,
                                             const std::vector<std::int32_t>& codes);

// The same, except that an early error is returned rather than raised, as
// defectEntriesOrEarlyErrorOfText returns it (the build without the fast path
// raises every error), the file closed: raised by the caller, it unwinds
// fewer frames.
std::exception_ptr defectEntriesOrEarlyErrorOfFile(ConfigFile& file, const std::int32_t* codes,
                                                   std::size_t count, DefectEntry* entries);

}  // namespace pcbtrans

#endif
