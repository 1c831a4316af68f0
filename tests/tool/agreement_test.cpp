// pcbnames check and list against the library: whether a lookup throws, and
// what it answers, is what check and list say.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis.h"
#include "check.h"
#include "pcbtrans.h"
#include "test_support.h"
#include "trap_cases.h"

namespace {

using trap_cases::trapCases;

// Whether looking code up throws, and what list says a lookup answers, must
// be what the library does.
void expectAgreement(const std::string& bytes, const std::string& label,
                     testing_support::ScratchDir& dir) {
  const auto analysis = pcbnames::analyse(bytes);
  const auto report = pcbnames::checkConfig(analysis);
  const std::string path = dir.write("agreement.json", bytes);

  std::vector<std::int32_t> codes = {0, 1, 2, -1};
  for (const auto& item : analysis.entries) codes.push_back(item.first);
  bool anyThrows = false;
  for (const std::int32_t code : codes) {
    const auto entry = analysis.entries.find(code);
    const bool listed = entry != analysis.entries.end();
    const auto state = listed ? entry->second.state : pcbnames::EntryState::kNamesMissing;
    const bool expectThrow = analysis.failure.has_value() || state == pcbnames::EntryState::kThrows;
    anyThrows = anyThrows || expectThrow;

    std::string english, chinese;
    bool threw = false;
    bool named = false;
    try {
      named =
          transDefectEnumToString(path.c_str(), testing_support::defect(code), english, chinese);
    } catch (const nlohmann::json::exception&) {
      threw = true;
    }
    ASSERT_EQ(threw, expectThrow) << label << " code " << code;
    if (threw || !listed) continue;
    EXPECT_EQ(named, state == pcbnames::EntryState::kComplete) << label << " code " << code;
    const pcbnames::Entry names = analysis.entryAt(entry->second);
    EXPECT_EQ(pcbnames::stateOf(names), state) << label;
    if (names.english != nullptr) EXPECT_EQ(english, names.english->value.text) << label;
    if (names.chinese != nullptr) EXPECT_EQ(chinese, names.chinese->value.text) << label;
  }
  const bool rootNotObject = !analysis.failure && analysis.root.kind != pcbnames::Kind::kObject;
  EXPECT_EQ(report.errors > 0, anyThrows || rootNotObject) << label;
}

TEST(CheckAgreement, TrapFixturesAgreeWithTheLibrary) {
  testing_support::ScratchDir dir;
  for (const auto& c : trapCases()) expectAgreement(c.content, c.name, dir);
  for (const auto& file : std::filesystem::directory_iterator(PCBNAMES_FIXTURES)) {
    expectAgreement(testing_support::readBytes(file.path().string()),
                    file.path().filename().string(), dir);
  }
}

TEST(CheckAgreement, CorpusFilesAgreeWithTheLibrary) {
  std::vector<std::filesystem::path> files;
  testing_support::listCorpusFiles(PCBTRANS_CORPUS_DIR, files);
  testing_support::ScratchDir dir;
  for (const auto& file : files) {
    const std::string bytes = testing_support::readBytes(file.string());
    expectAgreement(bytes, file.filename().string(), dir);
    expectAgreement("{\"1\": {\"cn\": \"短路\", \"en\": \"Short\"}, \"2\": " + bytes + "\n}",
                    "wrapped " + file.filename().string(), dir);
  }
}

}  // namespace
