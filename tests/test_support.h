// Helpers shared by the suites: scratch folders, files, and the diagnostic log
// read back entry by entry.
#ifndef PCBTRANS_TESTS_TEST_SUPPORT_H
#define PCBTRANS_TESTS_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pcbtrans.h"

namespace testing_support {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to a file of this folder and returns its path as narrow text.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// Changes the working folder for the scope of an object, so that a test's
// log entries land in a folder of its own.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

struct LogEntry {
  std::string stamp;
  std::string tag;
  std::string message;
};

// Parses one line of the log file, undoing the escapes of the component.
LogEntry parseLogLine(const std::string& line);
std::vector<std::string> readLines(const std::string& path);

// The log file that the library writes to, relative to the working folder.
constexpr const char* kDiagnosticLog = "DebugMessage/Velquorin.log";

// Remembers how far the diagnostic log reached, to list what came after.
class LogWatch {
 public:
  LogWatch();
  std::vector<LogEntry> newEntries() const;

 private:
  std::size_t linesBefore_;
};

enum class Thrown { kNothing, kParseError, kOutOfRange, kTypeError };

// Everything a caller can observe of one translation call.
struct Outcome {
  Thrown thrown = Thrown::kNothing;
  bool result = false;
  std::string english;
  std::string chinese;
  int id = 0;
  std::string what;

  bool operator==(const Outcome& other) const;
};
std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// Runs call on two strings that start as english and chinese, and records
// what it returned or threw and what the strings hold afterwards.
Outcome capture(const std::function<bool(std::string&, std::string&)>& call,
                const std::string& english, const std::string& chinese);

inline PCBDefectType defect(std::int32_t code) {
  return static_cast<PCBDefectType>(code);
}
inline PCBStatus status(std::int32_t code) {
  return static_cast<PCBStatus>(code);
}

}  // namespace testing_support

#endif
