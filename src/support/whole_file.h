// Reading a whole configuration file at once, for the fast path.
#ifndef PCBTRANS_SRC_SUPPORT_WHOLE_FILE_H
#define PCBTRANS_SRC_SUPPORT_WHOLE_FILE_H

#include <cstddef>

#include "support/config_file.h"

namespace pcbtrans {

// Reads up to size bytes from the start of the open file into buffer, exactly
// as its text-mode stream gives them, and returns how many came.
std::size_t readWholeFile(ConfigFile& file, char* buffer, std::size_t size);

}  // namespace pcbtrans

#endif
