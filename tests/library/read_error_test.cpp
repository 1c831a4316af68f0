// A file whose device fails: every read(2) of it that starts at or after a
// given offset fails with EIO, and one that reaches past it returns the bytes
// before it. The read is interposed in this program, so that the library and
// the JSON library's stream extraction, which reads through the file stream,
// meet the same failing device in one process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

#include "document_lookup.h"
#include "outcome.h"
#include "pcbtrans.h"
#include "test_support.h"

namespace {

struct FailingFile {
  bool active = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t from = 0;
};
FailingFile failing;

// Makes the reads of the file at path fail from offset from on, for the
// scope of the object.
class DeviceFailure {
 public:
  DeviceFailure(const std::string& path, off_t from) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) ADD_FAILURE() << "no file " << path;
    failing = {true, status.st_dev, status.st_ino, from};
  }
  ~DeviceFailure() { failing.active = false; }
  DeviceFailure(const DeviceFailure&) = delete;
  DeviceFailure& operator=(const DeviceFailure&) = delete;
};

}  // namespace

// Visible to the shared libraries, whose calls of read(2) it takes over.
extern "C" __attribute__((visibility("default"))) ssize_t read(int descriptor, void* buffer,
                                                               size_t count) {
  struct stat status {};
  if (failing.active && ::fstat(descriptor, &status) == 0 && status.st_dev == failing.device &&
      status.st_ino == failing.inode) {
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    if (at >= failing.from) {
      errno = EIO;
      return -1;
    }
    if (static_cast<off_t>(count) > failing.from - at)
      count = static_cast<size_t>(failing.from - at);
  }
  return ::syscall(SYS_read, descriptor, buffer, count);
}

namespace {

using testing_support::Outcome;

Outcome library(const std::string& path, std::int32_t code) {
  return testing_support::capture(
      [&](std::string& english, std::string& chinese) {
        return transDefectEnumToString(path.c_str(), testing_support::defect(code), english,
                                       chinese);
      },
      "kept", "kept");
}

Outcome streamExtraction(const std::string& path, std::int32_t code) {
  return testing_support::capture(
      [&](std::string& english, std::string& chinese) {
        std::ifstream file(path);
        return testing_support::documentLookup(file, code, english, chinese);
      },
      "kept", "kept");
}

// A read that stream extraction never makes changes no answer; where it
// makes the read that fails, the library raises what it raises, the same
// std::ios_base::failure with the same text; where its parse fails first,
// the parse error.
TEST(ReadError, AnswersWhereStreamExtractionAnswersAndRaisesWhatItRaises) {
  testing_support::ScratchDir dir;
  const std::string small = R"({"1":{"cn":"C","en":"E"}} )";
  const std::string longName(40000, 'n');
  const std::string longValue = R"({"1": {"cn": "C", "en": ")" + longName + R"("}})";
  const struct {
    const char* name;
    std::string text;
    off_t failAt;
  } cases[] = {
      {"a small value, failing after it", small, 25},
      {"a small value, failing at its last byte", small, 24},
      {"a short value far before the failure", small + std::string(65000, ' '), 20000},
      {"a short value, failing in the stream's first buffer", small + std::string(65000, ' '), 10},
      {"a long value, failing after it", longValue + std::string(100000, ' '),
       static_cast<off_t>(longValue.size())},
      {"a long value, failing within it", longValue + std::string(100000, ' '), 30000},
      {"a long value read whole, failing within it", longValue, 30000},
      {"a syntax error before the failure", "{x" + std::string(100000, ' ') + "}", 50000},
      {"a root number, failing after its byte", "12 " + std::string(100, ' '), 3},
      {"a root number, failing at the byte after it", "12 " + std::string(100, ' '), 2},
  };
  int raised = 0;
  for (const auto& c : cases) {
    const std::string path = dir.write("failing.json", c.text);
    const DeviceFailure failure(path, c.failAt);
    for (const std::int32_t code : {1, 2}) {
      const Outcome expected = streamExtraction(path, code);
      raised += expected.thrown == testing_support::Thrown::kReadFailure ? 1 : 0;
      EXPECT_EQ(library(path, code), expected) << c.name << ", code " << code;
    }
  }
  // The device fails where stream extraction reads.
  EXPECT_EQ(raised, 10);
}

// A read error at the byte after the file's last byte (the size that the
// system reported) is not seen where the library reads the file into memory:
// it reads the size and asks for nothing after it, and answers as on the file
// without the failure, where stream extraction, which asks for one more
// buffer, raises it. A real device reports the end there, not an error.
// Where the library reads through the stream, it raises what stream
// extraction raises.
TEST(ReadError, OneAtTheByteAfterTheFileIsSeenOnlyByAReadingThroughTheStream) {
  testing_support::ScratchDir dir;
  const struct {
    const char* name;
    std::string text;
    bool streamRaises;  // stream extraction asks for the byte after the file
  } cases[] = {
      {"a root number", "123", true},
      {"an object that does not end", R"({"1": {"cn": "C", "en": "E"})", true},
      {"an object that ends", R"({"1": {"cn": "C", "en": "E"}})", false},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("failing-after.json", c.text);
    for (const std::int32_t code : {1, 2}) {
      const Outcome withoutFailure = library(path, code);
      const DeviceFailure failure(path, static_cast<off_t>(c.text.size()));
      const Outcome expected = streamExtraction(path, code);
#ifdef PCBTRANS_FAST_PATH
      EXPECT_EQ(library(path, code), withoutFailure) << c.name << ", code " << code;
#else
      EXPECT_EQ(library(path, code), expected) << c.name << ", code " << code;
#endif
      EXPECT_EQ(expected.thrown == testing_support::Thrown::kReadFailure, c.streamRaises) << c.name;
    }
  }
}

}  // namespace
