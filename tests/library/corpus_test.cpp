// The JSON conformance corpus as defect configuration files: every file on its
// own and as the value of one entry beside a sound one. The library, and its
// reference reading on its own, must answer exactly as the lookup on the
// whole document that the JSON library's stream extraction gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "defect/config_bytes.h"
#include "defect/defect_entry.h"
#include "defect/reference_reading.h"
#include "document_lookup.h"
#include "many_codes.h"
#include "pcbtrans.h"
#include "test_support.h"

namespace {

using testing_support::capture;
using testing_support::defect;
using testing_support::Outcome;
using testing_support::Thrown;

Outcome reference(const std::string& bytes, int code) {
  const Outcome expected = capture(
      [&](std::string& english, std::string& chinese) {
        return testing_support::documentLookup(bytes, code, english, chinese);
      },
      "kept english", "kept chinese");
  const Outcome streamed = capture(
      [&](std::string& english, std::string& chinese) {
        std::istringstream input(bytes);
        return pcbtrans::lookupDefectStream(input, code, english, chinese);
      },
      "kept english", "kept chinese");
  EXPECT_EQ(streamed, expected) << "reference reading, code " << code;
  return expected;
}

Outcome library(const std::string& path, int code) {
  return capture(
      [&](std::string& english, std::string& chinese) {
        return transDefectEnumToString(path.c_str(), defect(code), english, chinese);
      },
      "kept english", "kept chinese");
}

class CorpusTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::listCorpusFiles(PCBTRANS_CORPUS_DIR, files_); }
  std::vector<std::filesystem::path> files_;
  testing_support::ScratchDir dir_;
};

TEST_F(CorpusTest, EveryFileOnItsOwnAnswersAsTheReference) {
  for (const auto& file : files_) {
    const std::string bytes = testing_support::readBytes(file.string());
    const std::string path = dir_.write("whole.json", bytes);
    for (const int code : {0, 1, -1}) {
      EXPECT_EQ(library(path, code), reference(bytes, code)) << file.filename() << " code " << code;
    }
  }
}

TEST_F(CorpusTest, EveryFileAsAnEntryValueAnswersAsTheReference) {
  for (const auto& file : files_) {
    const std::string name = file.filename().string();
    const std::string bytes = "{\"1\": {\"cn\": \"短路\", \"en\": \"Short\"},\n \"2\": " +
                              testing_support::readBytes(file.string()) + "\n}";
    const std::string path = dir_.write("wrapped.json", bytes);
    const Outcome sound = library(path, 1);
    EXPECT_EQ(sound, reference(bytes, 1)) << name;
    EXPECT_EQ(library(path, 2), reference(bytes, 2)) << name;
    if (name.rfind("y_", 0) == 0) {
      EXPECT_TRUE(sound.thrown == Thrown::kNothing && sound.result) << name << ": " << sound;
    }
    // "{}}" closes the wrapping object early, and what follows it is ignored.
    if (name.rfind("n_", 0) == 0 && name != "n_structure_object_followed_by_closing_object.json") {
      EXPECT_NE(sound.thrown, Thrown::kNothing) << name;
    }
  }
}

// One reading of a stream answers every code as the library answers each
// from a file of the same bytes, one code at a time or all at once, and takes
// from the stream exactly what one lookup takes, leaving the rest unread.
void expectReadOnceAnswersAsTheLibrary(const std::string& bytes, const std::string& path,
                                       const std::string& name) {
  std::istringstream once(bytes);
  const auto read = pcbtrans::ConfigBytes::ofStream(once);
  std::istringstream looked(bytes);
  try {
    pcbtrans::readDefectEntry(looked, 1);
  } catch (const nlohmann::json::exception&) {
  }
  const auto rest = [](std::istringstream& input) {
    input.clear();
    return std::string(std::istreambuf_iterator<char>(input), {});
  };
  const std::string unread = rest(once);
  EXPECT_EQ(unread, rest(looked)) << name;
  // Bytes already in memory answer as the file: all of them, and what one
  // lookup takes with a byte more, as a record of a reading holds.
  const std::size_t taken = bytes.size() - unread.size();
  const auto whole = pcbtrans::ConfigBytes::ofText(bytes);
  const auto record = pcbtrans::ConfigBytes::ofText(bytes.substr(0, taken + 1));
  for (const int code : {1, 2, 0, -1, 1}) {
    const Outcome expected = library(path, code);
    for (const pcbtrans::ConfigBytes* kept : {&read, &whole, &record}) {
      EXPECT_EQ(capture([&](std::string& english,
                            std::string& chinese) { return kept->lookup(code, english, chinese); },
                        "kept english", "kept chinese"),
                expected)
          << name << " code " << code
          << (kept == &read    ? ""
              : kept == &whole ? ", whole"
                               : ", record");
    }
  }
  // The same codes at once, from one reading of the bytes kept and of the
  // stream, answer as one lookup of each.
  const std::vector<std::int32_t> codes = {1, 2, 0, -1, 1};
  for (const bool shared : {false, true}) {
    const auto each = testing_support::outcomesOfEachLookup(
        [&read](std::int32_t code, std::string& english, std::string& chinese) {
          return read.lookup(code, english, chinese);
        },
        codes, shared);
    EXPECT_EQ(testing_support::outcomesOfOneReading(
                  [&read](const std::vector<std::int32_t>& asked) { return read.entriesOf(asked); },
                  codes, shared),
              each)
        << name;
    EXPECT_EQ(testing_support::outcomesOfOneReading(
                  [&read](const std::vector<std::int32_t>& asked) {
                    return testing_support::entriesHandedOut(read, asked);
                  },
                  codes, shared),
              each)
        << name << ", streamed";
    EXPECT_EQ(testing_support::outcomesOfOneReading(
                  [&bytes](const std::vector<std::int32_t>& asked) {
                    std::istringstream input(bytes);
                    return pcbtrans::readDefectEntries(input, asked);
                  },
                  codes, shared),
              each)
        << name;
  }
}

TEST_F(CorpusTest, EveryFileReadOnceAnswersEveryCodeAsTheLibrary) {
  for (const auto& file : files_) {
    const std::string name = file.filename().string();
    const std::string bytes = testing_support::readBytes(file.string());
    expectReadOnceAnswersAsTheLibrary(bytes, dir_.write("whole.json", bytes), name);
    const std::string wrapped =
        "{\"1\": {\"cn\": \"短路\", \"en\": \"Short\"},\n \"2\": " + bytes + "\n}  {";
    expectReadOnceAnswersAsTheLibrary(wrapped, dir_.write("wrapped.json", wrapped),
                                      "wrapped " + name);
  }
}

// More codes than one reading of either build takes at once are handed out
// as entriesOf gives them, each code its own entry: sound names, a name that
// is not a string, codes absent, one code asked again far from its first.
TEST(ReadOnce, MoreCodesThanOneReadingTakesAnswerAsEntriesOf) {
  const auto bytes = pcbtrans::ConfigBytes::ofText(std::string(
      R"({"3": {"cn": "短路", "en": "Short"}, "69999": {"cn": 5}, "70001": {"en": "Open"}})"));
  std::vector<std::int32_t> codes(70002);
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::int32_t>(i);
  codes.push_back(3);
  for (const bool shared : {false, true}) {
    EXPECT_EQ(
        testing_support::outcomesOfOneReading(
            [&bytes](const std::vector<std::int32_t>& asked) {
              return testing_support::entriesHandedOut(bytes, asked);
            },
            codes, shared),
        testing_support::outcomesOfOneReading(
            [&bytes](const std::vector<std::int32_t>& asked) { return bytes.entriesOf(asked); },
            codes, shared));
  }
}

}  // namespace
