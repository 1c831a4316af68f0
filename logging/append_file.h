// Appending whole lines to a file shared with other threads and processes.
#ifndef PCBTRANS_LOGGING_APPEND_FILE_H
#define PCBTRANS_LOGGING_APPEND_FILE_H

#include <string>

namespace jornalix {

// Creates the parent directory if it is missing, opens path for appending and
// writes text with one write call, so that concurrent appenders of other
// processes never split it. Returns false on any failure; never throws.
bool appendToFile(const std::string& path, const std::string& text) noexcept;

}  // namespace jornalix

#endif
