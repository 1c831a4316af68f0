// The opening stage on its own: whether a path opens, what it opened, and why
// the first attempt failed, which pcbnames reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "support/config_file.h"
#include "test_support.h"

namespace {

TEST(OpeningStage, TellsWhatOpenedOrWhyTheFirstAttemptFailed) {
  testing_support::ScratchDir dir;
  const std::string file = dir.write("names.json", "{\"1\": {}}");
  const std::string missing = (dir.path() / "missing.json").string();
  const std::string empty;
  const std::error_code noSuchFile = std::make_error_code(std::errc::no_such_file_or_directory);
  const struct {
    const char* label;
    const char* path;
    bool opens;
    std::error_code why;
  } cases[] = {
      {"a regular file", file.c_str(), true, {}},
      {"a missing file", missing.c_str(), false, noSuchFile},
      {"an empty path", empty.c_str(), false, noSuchFile},
      {"a null path", nullptr, false, noSuchFile},
  };
  for (const auto& c : cases) {
    pcbtrans::ConfigFile opened;
    // A reason left from before must not survive the call.
    std::error_code why = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(pcbtrans::openConfigFile(c.path, opened, why), c.opens) << c.label;
    EXPECT_EQ(why, c.why) << c.label << ": " << why.message();
    EXPECT_EQ(opened.stream.is_open(), c.opens) << c.label;
    EXPECT_EQ(opened.regular, c.opens) << c.label;
    EXPECT_EQ(opened.size, c.opens ? 9u : 0u) << c.label;
  }
}

// A regular file of any length is measured exactly; where the platform reads
// its last bytes to tell it, it keeps exactly those, and the stream still
// stands at the text's start. Around the 64 bytes that such a reading looks
// back from the end, and far beyond.
TEST(OpeningStage, MeasuresARegularFileAndLeavesItsStreamAtTheStart) {
  testing_support::ScratchDir dir;
  for (const std::size_t length : {1u, 63u, 64u, 65u, 129u, 20000u}) {
    std::string text;
    for (std::size_t at = 0; at < length; ++at) text += static_cast<char>('a' + at % 26);
    const std::string path = dir.write("names.json", text);
    pcbtrans::ConfigFile opened;
    std::error_code why;
    ASSERT_TRUE(pcbtrans::openConfigFile(path.c_str(), opened, why)) << length;
    EXPECT_TRUE(opened.regular) << length;
    EXPECT_EQ(opened.size, length);
    ASSERT_LE(opened.end.size, std::min(length, pcbtrans::FileEnd::kBytes)) << length;
    EXPECT_EQ(std::string(opened.end.bytes.data(), opened.end.size),
              text.substr(length - opened.end.size))
        << length;
    const std::string read((std::istreambuf_iterator<char>(opened.stream)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(read, text) << length;
  }
}

// Some platforms open a directory for reading and fail only when it is read;
// the stage fails it at once, with the reason a read would give.
TEST(OpeningStage, FailsADirectoryAsOneThatCannotBeOpened) {
  testing_support::ScratchDir dir;
  const std::string folder = (dir.path() / "names.json").string();
  std::filesystem::create_directory(folder);
  pcbtrans::ConfigFile opened;
  std::error_code why;
  EXPECT_FALSE(pcbtrans::openConfigFile(folder.c_str(), opened, why));
  EXPECT_FALSE(opened.stream.is_open());
  EXPECT_TRUE(why) << "no reason given";
#ifndef _WIN32
  EXPECT_EQ(why, std::make_error_code(std::errc::is_a_directory)) << why.message();
#endif
}

// Where both attempts fail, why each did, and whether the second had an exact
// conversion of the path to try; nothing is left of an earlier failure.
TEST(OpeningStage, TellsWhyEachAttemptFailed) {
  testing_support::ScratchDir dir;
  const std::string missing = (dir.path() / "missing.json").string();
  const std::string file = dir.write("names.json", "{\"1\": {}}");
  const std::error_code noSuchFile = std::make_error_code(std::errc::no_such_file_or_directory);
  const std::error_code stale = std::make_error_code(std::errc::io_error);
  pcbtrans::ConfigFile opened;
  pcbtrans::OpenFailure failure{stale, stale, false};
  EXPECT_FALSE(pcbtrans::openConfigFile(missing.c_str(), opened, failure));
  EXPECT_EQ(failure.first, noSuchFile) << failure.first.message();
  EXPECT_EQ(failure.second, noSuchFile) << failure.second.message();
  EXPECT_TRUE(failure.converted);

  // Ill-formed UTF-8 has no exact conversion: the second attempt names no
  // file.
  const std::string illFormed = (dir.path() / "\xB6\xCC.json").string();
  EXPECT_FALSE(pcbtrans::openConfigFile(illFormed.c_str(), opened, failure));
  EXPECT_FALSE(failure.converted);
  EXPECT_EQ(failure.second, noSuchFile) << failure.second.message();

  pcbtrans::ConfigFile found;
  failure = pcbtrans::OpenFailure{stale, stale, true};
  EXPECT_TRUE(pcbtrans::openConfigFile(file.c_str(), found, failure));
  EXPECT_FALSE(failure.first);
  EXPECT_FALSE(failure.second);
  EXPECT_FALSE(failure.converted);
}

}  // namespace
