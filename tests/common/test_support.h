// Helpers shared by the suites: scratch folders, files, the diagnostic log
// read back entry by entry, the outcome of a call, and the conformance corpus.
#ifndef PCBTRANS_TESTS_TEST_SUPPORT_H
#define PCBTRANS_TESTS_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "outcome.h"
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

// Lists the .json files of the JSON conformance corpus in folder, in name
// order. Where there are none, the calling test is skipped, or fails where the
// environment sets PCBTRANS_REQUIRE_CORPUS.
void listCorpusFiles(const std::string& folder, std::vector<std::filesystem::path>& files);

inline PCBDefectType defect(std::int32_t code) {
  return static_cast<PCBDefectType>(code);
}
inline PCBStatus status(std::int32_t code) {
  return static_cast<PCBStatus>(code);
}

}  // namespace testing_support

#endif
