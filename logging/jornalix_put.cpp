#include <chrono>
#include <mutex>

#include "Jornalix.h"
#include "append_file.h"
#include "log_line.h"

namespace {

// One lock for the whole component keeps the lines of concurrent threads apart
// even on file systems where an appending write is not atomic.
std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void Jornalix::put(const std::string& logFile, const std::string& tag, const std::string& message) {
  const std::string line = jornalix::formatLogLine(std::chrono::system_clock::now(), tag, message);
  const std::lock_guard<std::mutex> lock(logMutex());
  jornalix::appendToFile(logFile, line);
}
