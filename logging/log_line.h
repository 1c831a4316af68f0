// Formatting of one log entry as one line of text.
#ifndef PCBTRANS_LOGGING_LOG_LINE_H
#define PCBTRANS_LOGGING_LOG_LINE_H

#include <chrono>
#include <string>

namespace jornalix {

// Appends text with every control character, and the backslash itself,
// written as an escape, so that no entry can span or forge a line.
void appendEscaped(std::string& line, const std::string& text);

// "YYYY-MM-DDTHH:MM:SS.mmmZ [tag] message\n", the time in UTC.
std::string formatLogLine(std::chrono::system_clock::time_point when, const std::string& tag,
                          const std::string& message);

}  // namespace jornalix

#endif
