// The words of the reasons why a file could not be opened, read or written,
// the tool's own and the same in every build: a standard library's own
// messages differ (Microsoft's writes "no such file or directory"), so every
// reason that the tool meets is worded here, and only a code that it does not
// know gets the system's message.
#ifndef PCBNAMES_OUTPUT_REASONS_H
#define PCBNAMES_OUTPUT_REASONS_H

#include <string>
#include <system_error>
#include <vector>

#include "reading/config_source.h"

namespace pcbnames {

// "No such file or directory", and the like; the system's message for a code
// of no reason known here, and "no reason was given" for none.
std::string reasonText(const std::error_code& reason);

// The words of every reason known here, in the order the manual page lists
// them.
std::vector<const char*> knownReasons();

// Why a file could not be opened or read: its reason as above, or that its
// name holds a character that the encoding of file names lacks.
std::string reasonText(const FileNotRead& error);

}  // namespace pcbnames

#endif
