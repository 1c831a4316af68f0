// The tool's own reading of a defect configuration file: that its validating
// read stops and fails exactly where the JSON library's reading of a stream
// does, that the reading of keys alone finds the places that the whole
// located reading finds, and the places of the codes by number.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "defect/answer_policy.h"
#include "defect/json_events.h"
#include "defect/recording_buffer.h"
#include "reading/analysis.h"
#include "reading/codes.h"
#include "reading/config_reader.h"
#include "reading/located_reader.h"
#include "reading/root_codes.h"
#include "test_support.h"

namespace {

using Json = nlohmann::json;

// What the JSON library itself makes of a stream of text, taken one byte at
// a time: how many bytes it takes and how it fails.
struct LibraryReading {
  std::size_t taken = 0;
  std::optional<std::string> failure;
  bool overflow = false;
};

LibraryReading readByLibrary(const std::string& text) {
  std::istringstream input(text);
  pcbtrans::RecordingBuffer buffer(*input.rdbuf());
  std::istream recorded(&buffer);
  pcbtrans::AcceptingEvents events;
  LibraryReading reading;
  try {
    Json::sax_parse(recorded, &events, Json::input_format_t::json, false);
  } catch (const Json::parse_error& e) {
    reading.failure = e.what();
  } catch (const Json::out_of_range& e) {
    reading.failure = e.what();
    reading.overflow = true;
  }
  reading.taken = buffer.bytes().size();
  return reading;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The record of a value read without a failure: up to the first byte after
// it that is not white space, or the whole text.
std::string recordAfterValue(const std::string& text, std::size_t taken) {
  std::size_t at = taken;
  while (at < text.size() && isSpace(text[at])) ++at;
  return text.substr(0, at < text.size() ? at + 1 : text.size());
}

void expectAsLibrary(const std::string& text, const std::string& label) {
  const LibraryReading expected = readByLibrary(text);
  std::istringstream input(text);
  const pcbnames::ConfigText read = pcbnames::readConfigText(input, text.size());
  EXPECT_EQ(read.recorded, expected.taken) << label;
  ASSERT_EQ(read.failure.has_value(), expected.failure.has_value()) << label;
  if (expected.failure) {
    EXPECT_EQ(read.failure->message, *expected.failure) << label;
    EXPECT_EQ(read.failure->overflow, expected.overflow) << label;
  } else {
    EXPECT_EQ(read.bytes, recordAfterValue(text, expected.taken)) << label;
  }
}

TEST(ConfigReading, StopsAndFailsWhereTheJsonLibraryDoes) {
  const std::vector<std::string> texts = {
      "{}",
      "{\"1\": {\"cn\": \"a\", \"en\": \"b\"}}\n",
      "  [1, 2.5e3, -0, true, false, null]  x",
      "12",
      "12 ",
      "12x",
      "01",
      "-0.5E+2,",
      "\"s\" \"t\"",
      "\"\\u00e9\\ud83d\\ude00\\/\\b\\f\\n\\r\\t\\\"\\\\\"",
      "true",
      "truex",
      "null",
      "false ",
      "\xEF\xBB\xBF{}",
      "[[[[]]]]",
      "{\"a\":{\"b\":[{}]}}}",
      "\"\xE7\x84\x8A\xE9\x94\xA1\"",
      "\"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"",
      "1e308",
      "1e-400",
      std::string(309, '9'),
      "1e309",
      "[1, -1E+400]",
      "{\"1\": 1.5e999}",
      "",
      " \n ",
      "{",
      "{\"a\"}",
      "{\"a\":}",
      "{,}",
      "[1,]",
      "[01]",
      "[1 2]",
      "{\"a\" 1}",
      "{\"a\":1,}",
      "'a'",
      std::string("\0", 1),
      "\"\x01\"",
      "\"\x7F\"",
      "\"\xC0\x80\"",
      "\"\xC2\"",
      "\"\xE0\x9F\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF0\x8F\xBF\xBF\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\xE9\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\\x\"",
      "\"\\u12g4\"",
      "\"abc",
      "-",
      "-a",
      "1.",
      "1.e3",
      "1e",
      "1e+",
      "tru",
      "nul",
      "nulL",
      "\xEF\xBB",
      "\xEF\xBBx{}",
      "\xFF\xFE{\0}",
      "{\"1\": {\"cn\": \"a\"}\r\n\t, \"2\": [] }",
  };
  for (const std::string& text : texts) expectAsLibrary(text, "text: " + text);
}

// Every file of the JSON conformance corpus, and every prefix of the small
// ones (a file cut at each byte, where the check must give up exactly where
// the JSON library does), whether it is valid, invalid or left open.
TEST(ConfigReading, CorpusFilesAndTheirPrefixesReadAsTheJsonLibraryReadsThem) {
  std::vector<std::filesystem::path> files;
  testing_support::listCorpusFiles(PCBTRANS_CORPUS_DIR, files);
  for (const auto& file : files) {
    const std::string text = testing_support::readBytes(file.string());
    const std::string name = file.filename().string();
    expectAsLibrary(text, name);
    if (text.size() > 512) continue;
    for (std::size_t size = 0; size < text.size(); ++size) {
      expectAsLibrary(text.substr(0, size), name + " cut at " + std::to_string(size));
    }
  }
}

// A file of count members, to be read in many parts.
std::string manyMembers(std::size_t count) {
  std::string text = "{\n";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ",\n";
    text += "  \"" + std::to_string(i) + "\": {\"cn\": \"\xE7\x84\x8A\xE9\x94\xA1" +
            std::to_string(i) + "\", \"en\": \"Solder \\u00e9 " + std::to_string(i) + "\"}";
  }
  return text + "\n}\n";
}

TEST(ConfigReading, ReadsInPartsAsTheJsonLibraryReadsTheWhole) {
  const std::string whole = manyMembers(20000);
  expectAsLibrary(whole, "whole");
  expectAsLibrary(whole + std::string(5000, ' ') + "x", "trailing content");
  // Cut, or broken by a byte that no string may hold, at places before,
  // on and after the edges of the parts read.
  for (const std::size_t at : {std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                               std::size_t{8193}, std::size_t{70000}, whole.size() - 2}) {
    expectAsLibrary(whole.substr(0, at), "cut at " + std::to_string(at));
    std::string broken = whole;
    broken[at] = '\x01';
    expectAsLibrary(broken, "broken at " + std::to_string(at));
  }
}

TEST(ConfigReading, KeepsTheBlocksReadAndOneMoreAfterAFailure) {
  const std::string whole = manyMembers(2000);
  for (const std::size_t at : {std::size_t{10}, std::size_t{4096}, std::size_t{30000}}) {
    std::string broken = whole;
    broken[at] = '\x01';
    std::istringstream input(broken);
    const pcbnames::ConfigText read = pcbnames::readConfigText(input);
    ASSERT_TRUE(read.failure) << at;
    const std::size_t blocks = (read.recorded + 4095) / 4096 + 1;
    EXPECT_EQ(read.bytes, broken.substr(0, blocks * 4096)) << at;
  }
}

TEST(ConfigReading, StopsTheScanForTrailingContentWithinReach) {
  const std::string text = "{}" + std::string(3u << 20, ' ') + "x";
  std::istringstream input(text);
  const pcbnames::ConfigText read = pcbnames::readConfigText(input);
  EXPECT_FALSE(read.failure);
  EXPECT_EQ(read.recorded, 2u);
  // The blocks that reach a mebibyte past the value.
  EXPECT_EQ(read.bytes.size(), ((2u + (1u << 20)) + 4095) / 4096 * 4096);
}

// Each member as the whole located reading and the reading of keys alone
// hand it over: name, places and the value's kind and extent.
std::string membersOf(const std::string& text, bool keysAlone) {
  std::string seen;
  const auto each = [&seen](pcbnames::Member&& member) {
    seen += member.name + "@" + std::to_string(member.at.line) + ":" +
            std::to_string(member.at.column) + "/" + std::to_string(member.offset) + "-" +
            std::to_string(member.nameEnd) + " " + pcbnames::kindName(member.value.kind) + "@" +
            std::to_string(member.value.at.line) + ":" + std::to_string(member.value.at.column) +
            "/" + std::to_string(member.value.offset) + "-" + std::to_string(member.value.end) +
            ";";
  };
  const pcbnames::LocatedRoot root =
      keysAlone ? pcbnames::readLocatedKeys(text, each) : pcbnames::readLocated(text, each);
  seen += "root " + std::string(pcbnames::kindName(root.kind)) + "@" +
          std::to_string(root.at.line) + ":" + std::to_string(root.at.column) + "/" +
          std::to_string(root.offset) + "-" + std::to_string(root.end);
  if (root.trailing) {
    seen += " trailing@" + std::to_string(root.trailing->line) + ":" +
            std::to_string(root.trailing->column);
  }
  return seen;
}

TEST(LocatedReading, KeysAloneStandWhereTheWholeReadingFindsThem) {
  struct Case {
    std::string text;
    std::string members;
  };
  const std::vector<Case> cases = {
      {"{\"1\": {\"cn\": \"a\"}}", "1@1:2/1-4 object@1:7/6-17;root object@1:1/0-18"},
      {"\xEF\xBB\xBF{\r\n  \"1\": [1, {\"x\": \"\\\"}\"}],\n\t\"a\\u0062\" :\n 2.5e1 } x",
       "1@2:3/8-11 array@2:8/13-30;ab@3:2/33-42 number@4:2/46-51;"
       "root object@1:4/3-53 trailing@4:10"},
      {"{\"\xE7\x84\x8A\": \"\xE9\x94\xA1\", \"2\": null}\n\n",
       "\xE7\x84\x8A@1:2/1-6 string@1:9/8-13;2@1:16/15-18 null@1:21/20-24;"
       "root object@1:1/0-25"},
      {"[1, 2]", "root array@1:1/0-6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(membersOf(c.text, true), c.members) << c.text;
    EXPECT_EQ(membersOf(c.text, false), c.members) << c.text;
  }
}

// The root and the places by code as the whole located reading gives them.
template <typename Places>
std::string placesOf(const pcbnames::LocatedRoot& root, const Places& entries) {
  std::string seen = std::string(pcbnames::kindName(root.kind)) + "@" +
                     std::to_string(root.at.line) + ":" + std::to_string(root.at.column) + "/" +
                     std::to_string(root.offset) + "-" + std::to_string(root.end);
  if (root.trailing) {
    seen += " trailing@" + std::to_string(root.trailing->line) + ":" +
            std::to_string(root.trailing->column);
  }
  for (const auto& [code, place] : entries) {
    seen += " " + std::to_string(code) + "@" + std::to_string(place.at.line) + ":" +
            std::to_string(place.at.column) + "/" + std::to_string(place.offset) + "x" +
            std::to_string(place.occurrences);
  }
  return seen;
}

TEST(LocatedReading, AnalysisFindsThePlacesThatTheWholeReadingFinds) {
  const std::vector<std::string> texts = {
      "{}",
      " \n{ } \n",
      "{\"1\": {\"cn\": \"a\", \"2\": {\"3\": 1}}, \"x\": 1, \"-4\": [], \"1\": null}",
      "\xEF\xBB\xBF\r\n{\r\n  \"07\": 1,\r\n  \"7\": {\"en\": \"\\u0041\"}\r\n} {x",
      "{\"\\u0031\": 1, \"2\": 2, \"1\": 3}",
      "{\"a\\\"b\": 1, \"5\": 2}\n\n x",
      "{\"\xE7\x84\x8A\": 1,\n\"2147483647\": 2, \"2147483648\": 3, \"-2147483648\": 4}",
      "[{\"1\": 2}]",
      "12",
  };
  for (const std::string& text : texts) {
    // Each code's last member and how many there are, by the whole reading.
    std::map<std::int32_t, pcbnames::EntryPlace> places;
    const pcbnames::LocatedRoot root =
        pcbnames::readLocated(text, [&places](pcbnames::Member&& member) {
          const auto code = pcbnames::codeOfKey(member.name);
          if (!code) return;
          pcbnames::EntryPlace& place = places[*code];
          place = pcbnames::EntryPlace{member.offset, member.at, place.occurrences + 1};
        });
    const pcbnames::Analysis analysis = pcbnames::analyse(text);
    ASSERT_FALSE(analysis.failure) << text;
    EXPECT_EQ(placesOf(analysis.root, analysis.entries), placesOf(root, places)) << text;
  }
}

TEST(LocatedReading, MemberReadAgainStandsWhereItWasRead) {
  const std::string text = "{\n  \"1\": {\"cn\": \"a\",\n \"en\": \"b\"}}";
  const pcbnames::Member member = pcbnames::readMemberAt(text, 4, pcbnames::Position{2, 3});
  ASSERT_EQ(member.value.members.size(), 2u);
  EXPECT_EQ(member.value.members[1].name, "en");
  EXPECT_EQ(member.value.members[1].at.line, 3u);
  EXPECT_EQ(member.value.members[1].at.column, 2u);
}

TEST(EntryPlaces, KeepTheLastMemberOfEachCodeInNumericOrder) {
  // Members of codes 5, -2 and 7 at these offsets, in file order.
  const std::vector<std::pair<std::int32_t, std::size_t>> members = {
      {5, 1}, {-2, 3}, {5, 5}, {5, 6}, {7, 8}, {-2, 10}, {5, 12}};
  const std::string text = "{\n \n \n\n \n \n \n}";
  pcbnames::RootCodes codes;
  for (const auto& [code, offset] : members) codes.add(code, offset);
  const pcbnames::EntryPlaces places = pcbnames::EntryPlaces::ofCodes(text, codes.take());
  std::string seen;
  for (const auto& [code, at] : places) {
    seen += std::to_string(code) + ":" + std::to_string(at.offset) + "@" +
            std::to_string(at.at.line) + ":" + std::to_string(at.at.column) + "x" +
            std::to_string(at.occurrences) + " ";
  }
  EXPECT_EQ(seen, "-2:10@6:2x2 5:12@7:2x4 7:8@5:2x1 ");
  EXPECT_EQ(places.size(), 3u);
  EXPECT_EQ(places.count(7), 1u);
  EXPECT_EQ(places.count(6), 0u);
  EXPECT_EQ(places.find(6), places.end());
  EXPECT_EQ(places.find(5)->second.offset, 12u);
  EXPECT_EQ(places.at(-2).offset, 10u);
  EXPECT_THROW(places.at(8), std::out_of_range);
  EXPECT_TRUE(pcbnames::EntryPlaces::ofCodes(text, {}).empty());
}

// However the keys repeat, the codes are merged as they come: the gathering
// ends with each code once and every member counted.
TEST(EntryPlaces, RepeatsMergedAsTheyComeCountEveryMember) {
  pcbnames::RootCodes codes;
  constexpr std::size_t kMembers = 100000;
  for (std::size_t i = 0; i < kMembers; ++i) {
    codes.add(static_cast<std::int32_t>(i % 3 == 0 ? 9 : i % 7), i);
  }
  const std::vector<pcbnames::CodeOffset> gathered = codes.take();
  std::string seen;
  std::size_t counted = 0;
  for (const pcbnames::CodeOffset& code : gathered) {
    seen += std::to_string(code.code) + ":" + std::to_string(code.offset) + " ";
    counted += code.occurrences;
  }
  EXPECT_EQ(seen, "0:99995 1:99989 2:99997 3:99998 4:99992 5:99986 6:99994 9:99999 ");
  EXPECT_EQ(counted, kMembers);
}

TEST(Codes, KeyOfACodeIsItsDefectKeyAlone) {
  const std::vector<std::string> keys = {
      "0",          "-0",          "00",          "+1",  "1",     "-1",     "2147483647",
      "2147483648", "-2147483648", "-2147483649", "01",  "",      "-",      "1a",
      " 1",         "99999999999", "4294967296",  "-00", "12345", "-12345", "\xEF\xBC\x91"};
  for (const std::string& key : keys) {
    const auto code = pcbnames::parseCodeArgument(key);
    const bool isKey = code && pcbtrans::defectKey(*code) == key;
    const auto found = pcbnames::codeOfKey(key);
    EXPECT_EQ(found.has_value(), isKey) << key;
    if (found && isKey) EXPECT_EQ(*found, *code) << key;
  }
}

}  // namespace
