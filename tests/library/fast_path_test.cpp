// The reading of the fast path: whole files into a padded buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <simdjson.h>

#include "defect/config_bytes.h"
#include "defect/container_scan.h"
#include "defect/fast_path.h"
#include "defect/first_value.h"
#include "defect/reference_reading.h"
#include "defect_cases.h"
#include "document_lookup.h"
#include "failing_device.h"
#include "many_codes.h"
#include "outcome.h"
#include "test_support.h"

namespace {

// The bytes as the library's lookup fills them: up to size from source.
pcbtrans::PaddedBytes readPadded(std::streambuf& source, std::size_t size) {
  return pcbtrans::PaddedBytes::filledBy(size, [&source](char* buffer, std::size_t room) {
    const std::streamsize got = source.sgetn(buffer, static_cast<std::streamsize>(room));
    return got > 0 ? static_cast<std::size_t>(got) : std::size_t{0};
  });
}

TEST(PaddedBytes, ReadsTheSizeTakenAndPadsWithZeros) {
  const std::string text = std::string(100000, 'x') + "end";
  std::stringbuf source(text);
  const auto bytes = readPadded(source, text.size());
  ASSERT_EQ(bytes.size(), text.size());
  EXPECT_EQ(std::string(bytes.data(), bytes.size()), text);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(bytes.data()[bytes.size() + i], '\0');
}

TEST(PaddedBytes, StopsWhereTheStreamEnds) {
  std::stringbuf shorter("{\"1\": {}}");
  EXPECT_EQ(readPadded(shorter, 4096).size(), 9u);
  std::stringbuf empty("");
  EXPECT_EQ(readPadded(empty, 0).size(), 0u);
}

// An object whose first string ends its first block of 64 bytes (those after
// the opening brace) with a backslash, so that the next block, which holds
// no backslash, starts with an escaped quote; the object ends at byte 78.
std::string escapeIntoABlockWithoutBackslashes() {
  return "{\"" + std::string(62, 'a') + "\\\"" + std::string(10, 'a') + "\"}" +
         std::string(60, ' ') + "x";
}

// The end of the first value, found as the text grows one byte at a time and
// found at once, for each kind of first value.
TEST(FirstValueEnd, EndsWhereTheFirstValueEnds) {
  const struct {
    std::string text;
    std::size_t end;  // 0: not found
  } cases[] = {
      {R"({"1": {"cn": "a}b", "en": "x"}} tail)", 31},
      {R"( [1, [2], {"a": "]"}] ])", 21},
      {"{\"a\":" + std::string(37, ' ') + "[1,       2]" + std::string(20, ' ') + "}  ", 75},
      {"{" + std::string(16, ' ') + "\"}\"" + std::string(9, ' ') + "\x02 }", 32},
      {"\xEF\xBB\xBF{\"a\": \"\\\"}\"}{}", 15},
      {R"("a\"b" "c")", 6},
      {"123 456", 4},
      {"true\r\nfalse", 5},
      // A number ends at the byte that continues no number, which the parser
      // reads; a literal after at most five bytes.
      {"12abc", 3},
      {"-1.5e+30x", 9},
      {"1e-5 x", 5},
      {R"({"1": {"cn": "aaaaaaa\"}}", "en": "x"}} trailing)", 39},
      // A root string whose first eight bytes after the quote hold a
      // backslash and no quote.
      {R"("aaaaaaa\"b" x)", 12},
      // An escape carried from a block's last byte into a block with no
      // backslash, and a depth of exactly a block's length.
      {escapeIntoABlockWithoutBackslashes(), 78},
      {std::string(64, '[') + " " + std::string(64, ']') + " x", 129},
      {"0123", 2},
      {"1eeeeee", 3},
      {"1..", 3},
      {"-x", 2},
      {"truex", 5},
      {"falsey", 5},
      {"nullnullnull", 5},
      {"tru", 0},
      {"{\"a\": 1]", 8},
      {"{\"a\": \"}", 0},
      {"{\"a\": {}", 0},
      {"\"\\", 0},
      {"   ", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    pcbtrans::FirstValueEnd whole;
    EXPECT_EQ(whole.scan(c.text.data(), c.text.size()), c.end != 0) << c.text;
    if (c.end != 0) {
      EXPECT_EQ(whole.end(), c.end) << c.text;
    }
    pcbtrans::FirstValueEnd growing;
    std::size_t foundAt = 0;
    for (std::size_t size = 0; size <= c.text.size() && foundAt == 0; ++size) {
      if (growing.scan(c.text.data(), size)) foundAt = growing.end();
    }
    EXPECT_EQ(foundAt, c.end) << c.text;
    // Looked for near a limit first and then on to the end, as the reading
    // of a small file looks for a short value.
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{1}, std::size_t{6}, c.text.size()}) {
      pcbtrans::FirstValueEnd near;
      if (near.scanNear(c.text.data(), limit, c.text.size())) {
        EXPECT_EQ(near.end(), c.end) << c.text << ", near " << limit;
      }
      EXPECT_EQ(near.scan(c.text.data(), c.text.size()), c.end != 0)
          << c.text << ", near " << limit;
      if (c.end != 0) {
        EXPECT_EQ(near.end(), c.end) << c.text << ", near " << limit;
      }
    }
  }
}

// Looked for near a limit, the end of a value that ends before it is found,
// whatever the white space before the value and the bytes after it: the
// scan in whole blocks reaches at least as far as the limit.
TEST(FirstValueEnd, NearALimitFindsEveryEndBeforeIt) {
  constexpr std::size_t kLimit = 1024;
  for (const std::string& before :
       {std::string(), std::string(" \n"), std::string("\xEF\xBB\xBF")}) {
    for (std::size_t end = kLimit - 70; end <= kLimit + 70; ++end) {
      const std::string value =
          before + "{\"a\": \"" + std::string(end - before.size() - 9, 'n') + "\"}";
      const std::string text = value + std::string(200, ' ') + "}";
      pcbtrans::FirstValueEnd near;
      const bool found = near.scanNear(text.data(), kLimit, text.size());
      if (end <= kLimit) {
        EXPECT_TRUE(found) << "a value of " << end << " bytes after " << before.size();
      }
      if (found) {
        EXPECT_EQ(near.end(), end) << "a value of " << end << " bytes after " << before.size();
      }
    }
  }
}

// Texts for the kernels of the container scan: the conformance corpus and the
// fixtures, each also as the value of an entry, and random runs of the bytes
// that the scan looks at, backslashes and quotes among them, as wide as a few
// blocks.
std::vector<std::string> scanTexts() {
  std::vector<std::string> texts;
  for (const char* folder : {PCBTRANS_CORPUS_DIR, PCBTRANS_FIXTURES_DIR}) {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
      if (file.path().extension() != ".json") continue;
      const std::string bytes = testing_support::readBytes(file.path().string());
      texts.push_back(bytes);
      texts.push_back("{\"1\": " + bytes + "} x");
    }
  }
  // Escapes and depths at the edges of a block.
  texts.push_back(escapeIntoABlockWithoutBackslashes());
  for (const std::size_t depth : {63, 64, 65, 128, 129}) {
    texts.push_back(std::string(depth, '[') + " " + std::string(depth, ']') + " x");
    texts.push_back(std::string(depth, '{') + std::string(depth, '}'));
  }
  std::mt19937 random(26);
  const char alphabet[] = "\"\\{}[]a ,";
  for (int text = 0; text < 4000; ++text) {
    std::string bytes = text % 2 == 0 ? "{" : "[\"";
    const std::size_t length = random() % 400;
    for (std::size_t at = 0; at < length; ++at) {
      bytes += alphabet[random() % (sizeof alphabet - 1)];
    }
    texts.push_back(bytes);
  }
  return texts;
}

// Every kernel of the container scan ends where the byte-wise scan ends,
// whether the text comes whole or grows in parts of any size.
TEST(FirstValueEnd, EveryKernelEndsWhereTheByteWiseScanEnds) {
  const struct {
    const char* name;
    pcbtrans::ContainerScanner scanner;
  } kernels[] = {{"the build's", pcbtrans::scanContainer},
                 {"64-bit words", pcbtrans::scanContainerInWords}};
  const auto endOf = [](pcbtrans::ContainerScanner scanner, const std::string& text,
                        std::size_t part) {
    pcbtrans::FirstValueEnd scan(scanner);
    for (std::size_t size = std::min(part, text.size());;
         size = std::min(size + part, text.size())) {
      if (scan.scan(text.data(), size)) return scan.end();
      if (size == text.size()) return std::size_t{0};
    }
  };
  std::size_t found = 0;
  for (const std::string& text : scanTexts()) {
    const std::size_t expected = endOf(pcbtrans::scanContainerBytes, text, text.size() + 1);
    found += expected != 0 ? 1 : 0;
    for (const auto& kernel : kernels) {
      for (const std::size_t part :
           {text.size() + 1, std::size_t{1}, std::size_t{63}, std::size_t{100}}) {
        ASSERT_EQ(endOf(kernel.scanner, text, part), expected)
            << kernel.name << " in parts of " << part << ": " << testing::PrintToString(text);
      }
    }
  }
  EXPECT_GT(found, 1000u);
}

// The last bytes of a text in memory.
pcbtrans::TextEnd endOf(const std::string& text) {
  return [&text](char* buffer, std::size_t size) {
    return size > text.size() ? 0 : text.copy(buffer, size, text.size() - size);
  };
}

// Both ways of reading a small file: each must give the same answers.
constexpr pcbtrans::SmallTextReading kSmallTextReadings[] = {
    pcbtrans::SmallTextReading::kWholeAtOnce, pcbtrans::SmallTextReading::kFirstPartThenRest};

// A source over bytes in memory that counts how many it gave.
struct CountingSource {
  const std::string& text;
  std::size_t given = 0;
  std::size_t operator()(char* buffer, std::size_t room, std::exception_ptr&) {
    const std::size_t got = text.copy(buffer, room, given);
    given += got;
    return got;
  }
};

testing_support::Outcome referenceOf(const std::string& text, std::int32_t code) {
  return testing_support::capture(
      [&](std::string& english, std::string& chinese) {
        std::istringstream input(text);
        return pcbtrans::lookupDefectStream(input, code, english, chinese);
      },
      "kept", "kept");
}

// A value of size bytes whose English name fills it.
std::string endingAt(std::size_t size) {
  const std::string head = "{\"1\": {\"cn\": \"短路\", \"en\": \"";
  const std::string tail = "\"}}";
  return head + std::string(size - head.size() - tail.size(), 'n') + tail;
}

// Two entries, the second one's "en" a number, and a second value for what
// follows the first.
std::string twoEntries() {
  return R"({"1": {"cn": "短路", "en": "Short"}, "2": {"cn": "x", "en": 5}})";
}
std::string followingValue() {
  return "{\"2\": {\"cn\": \"两\", \"en\": \"Two\"}}";
}

// A text, and how many of its bytes the reading may ask for at most.
struct BoundedRead {
  const char* name;
  std::string text;
  std::size_t mostRead;
};

// Every case answers codes 1 to 3 as the reference reading does, read the way
// smallReading says, and asks for no more than its bound of bytes.
void expectAnswersWithinBound(const std::vector<BoundedRead>& cases,
                              pcbtrans::SmallTextReading smallReading) {
  for (const auto& c : cases) {
    for (const std::int32_t code : {1, 2, 3}) {
      CountingSource source{c.text};
      const testing_support::Outcome read = testing_support::capture(
          [&](std::string& english, std::string& chinese) {
            return pcbtrans::lookupDefectText(std::ref(source), endOf(c.text), c.text.size(), code,
                                              english, chinese, smallReading);
          },
          "kept", "kept");
      EXPECT_EQ(read, referenceOf(c.text, code)) << c.name << " code " << code;
      EXPECT_LE(source.given, c.mostRead) << c.name;
    }
  }
}

// Content after the first value is read no further than the part in which
// the value ends (the first part, or one as large as all bytes before it), or
// than the whole file where the file is at most 16 times the first part and
// ends as an object does or holds a long value, or where its last bytes can
// end a long value and it is at most 16 times the bytes read; it is parsed
// only where the file can be one value, and every answer stays the reference
// reading's.
TEST(TextLookup, ReadsNoFurtherThanThePartInWhichTheFirstValueEnds) {
  const std::string value = twoEntries();
  const std::size_t firstPart = pcbtrans::kFirstReadBytes;
  const std::string secondValue = followingValue();
  const std::vector<BoundedRead> cases = {
      {"spaces", value + std::string(4u << 20, ' '), firstPart},
      {"junk", value + "junk" + std::string(4u << 20, 'j'), firstPart},
      {"Ctrl-Z and more", value + "\x1A" + std::string(4u << 20, 'z'), firstPart},
      {"a second value", value + value + std::string(4u << 20, ' '), firstPart},
      {"brackets that never close", value + std::string(4u << 20, '['), firstPart},
      {"an error early", "{\"1\" 1" + std::string(4u << 20, ' '), firstPart},
      {"an error at the first member, then brackets", "{x" + std::string(4u << 20, '['), firstPart},
      {"an error at the first element of an array that ends",
       "[x" + std::string(4u << 20, ' ') + "]", firstPart},
      {"a number with bytes stuck to it", "12" + std::string(4u << 20, '3') + "x", (4u << 20) + 4},
      {"a number with letters stuck to it", "12" + std::string(4u << 20, 'e'), firstPart},
      {"a literal with bytes stuck to it", "true" + std::string(4u << 20, 'x'), firstPart},
      {"a value past the first part",
       "{\"0\": \"" + std::string(firstPart, 'n') + "\"," + value.substr(1) +
           std::string(4u << 20, ' '),
       2 * firstPart},
      {"a value ending where the first part does", endingAt(firstPart) + std::string(4u << 20, ' '),
       firstPart},
      {"a value ending a byte after the first part",
       endingAt(firstPart + 1) + std::string(4u << 20, ' '), 2 * firstPart},
      {"white space before a value past the first part",
       std::string(firstPart, ' ') + value + std::string(4u << 20, '['), 2 * firstPart},
      {"a long value, then a second value, read whole", endingAt(firstPart + 1) + secondValue,
       firstPart + 1 + secondValue.size()},
      {"a long value, then brackets that never close, not read whole",
       endingAt(firstPart + 1) + std::string(400000, '['), 2 * firstPart},
      {"a long value in a small file, read whole", endingAt(firstPart + 1) + std::string(100, '['),
       firstPart + 101},
      {"a small file that ends as an object does, read whole at once",
       value + std::string(100000, ' ') + secondValue, value.size() + 100000 + secondValue.size()},
      {"a short value, then spaces and a brace, in a small file read whole at once",
       value + std::string(100000, ' ') + "}", value.size() + 100001},
      {"a value ending after the first kilobyte, then a brace, in a small file",
       endingAt(1025) + std::string(100000, ' ') + "}", 1025 + 100001},
      {"a long value, then a second value and more",
       endingAt(3 * firstPart) + secondValue + std::string(4u << 20, ' ') + secondValue,
       4 * firstPart},
  };
  expectAnswersWithinBound(cases, pcbtrans::SmallTextReading::kWholeAtOnce);
}

// A small file that ends as an object does, read in its first part and then
// the rest, is read no further than the first part where its first value ends
// within its first kilobyte, and to its end otherwise; every answer stays the
// reference reading's.
TEST(TextLookup, ReadsASmallFileInPartsOnlyAsFarAsItsFirstValueNeeds) {
  const std::string value = twoEntries();
  const std::size_t firstPart = pcbtrans::kFirstReadBytes;
  const std::string secondValue = followingValue();
  const std::vector<BoundedRead> cases = {
      {"a short value, then spaces and a brace", value + std::string(100000, ' ') + "}", firstPart},
      {"a short value, then a second value", value + std::string(100000, ' ') + secondValue,
       firstPart},
      {"an error at the first member, then a brace", "{x" + std::string(100000, ' ') + "}",
       firstPart},
      {"a value ending after the first kilobyte, then a brace",
       endingAt(1025) + std::string(100000, ' ') + "}", 1025 + 100001},
      {"a long value", endingAt(200000), 200000},
      {"a long value, then a second value", endingAt(firstPart + 1) + secondValue,
       firstPart + 1 + secondValue.size()},
      {"a long value that fails at its end", endingAt(200000) + "}", 200001},
  };
  expectAnswersWithinBound(cases, pcbtrans::SmallTextReading::kFirstPartThenRest);
}

// A source of the bytes of a text that fails, as a device would, where it is
// asked for more than the size it reported, and says so.
struct SizedSource {
  const std::string& text;
  std::size_t given = 0;
  bool askedPast = false;
  std::size_t operator()(char* buffer, std::size_t room, std::exception_ptr& failure) {
    if (given + room > text.size()) {
      askedPast = true;
      failure = std::make_exception_ptr(std::ios_base::failure("asked past the size"));
      return 0;
    }
    const std::size_t got = text.copy(buffer, room, given);
    given += got;
    return got;
  }
};

// No part of the reading asks for more than the text's size: not a part as
// large as the bytes before it near the end, nor the rest read whole.
TEST(TextLookup, AsksForNoByteBeyondTheSize) {
  const std::size_t firstPart = pcbtrans::kFirstReadBytes;
  const std::string texts[] = {
      std::string(300000, '['),
      "{x" + std::string(300000, ' '),
      endingAt(300000),
      endingAt(300000) + " x",
      endingAt(5 * firstPart) + std::string(3 * firstPart, ' '),
      endingAt(2 * firstPart + 1) + " x",
      std::string(firstPart + 1, ' ') + "1",
      std::string(3 * firstPart, ' ') + "{}" + std::string(300000, '['),
      endingAt(firstPart + 10),
      endingAt(100000) + std::string(100000, ' ') + "}",
  };
  for (const pcbtrans::SmallTextReading reading : kSmallTextReadings) {
    for (const std::string& text : texts) {
      SizedSource source{text};
      const testing_support::Outcome read = testing_support::capture(
          [&](std::string& english, std::string& chinese) {
            return pcbtrans::lookupDefectText(std::ref(source), endOf(text), text.size(), 1,
                                              english, chinese, reading);
          },
          "kept", "kept");
      EXPECT_FALSE(source.askedPast) << text.size() << " bytes";
      EXPECT_EQ(read, referenceOf(text, 1)) << text.size() << " bytes";
    }
  }
}

// A read that fails after the end of the first value (or after the byte that
// ends a root number) changes no answer; one that fails before it raises its
// failure, unless the reading fails before it needs the bytes that did not
// come, as reading the stream would.
TEST(TextLookup, AReadFailureCountsOnlyWhereTheReadingNeedsItsBytes) {
  const std::string small = R"({"1":{"cn":"C","en":"E"}} )";
  const std::string shortThenSpaces = small + std::string(65000, ' ');
  const std::string longValue = endingAt(40000) + std::string(60000, ' ');
  const std::string shortThenBrace = small + std::string(65000, ' ') + "}";
  const std::string ordinary = [] {
    std::string text = "{";
    for (int code = 0; code < 3000; ++code) {
      text += "\"" + std::to_string(code) + "\": {\"cn\": \"缺陷\", \"en\": \"Defect\"},\n";
    }
    return text + "\"1\": {\"cn\": \"短路\", \"en\": \"Short\"}}";
  }();
  const std::string earlyError = "{x" + std::string(50000, ' ') + "}";
  const struct {
    const char* name;
    const std::string& text;
    std::size_t failAt;
  } cases[] = {
      {"after a small value, at its last byte", small, 25},
      {"within a small value", small, 24},
      {"far after a short value", shortThenSpaces, 20000},
      {"within the first part", shortThenSpaces, 10},
      {"within a long value", longValue, 30000},
      {"right after a long value", longValue, 40000},
      {"a byte before the end of a long value", longValue, 39999},
      {"within a file read whole", ordinary, ordinary.size() / 2},
      {"at the end of a file read whole", ordinary, ordinary.size()},
      {"after an early syntax error", earlyError, 30000},
      {"after the first part of a short value in a small file", shortThenBrace, 20000},
  };
  for (const auto& c : cases) {
    for (const std::int32_t code : {1, 2}) {
      testing_support::FailingDevice device(c.text, c.failAt);
      std::istream stream(&device);
      const testing_support::Outcome expected = testing_support::capture(
          [&](std::string& english, std::string& chinese) {
            return pcbtrans::lookupDefectStream(stream, code, english, chinese);
          },
          "kept", "kept");
      for (const pcbtrans::SmallTextReading reading : kSmallTextReadings) {
        testing_support::FailingSource source{c.text, c.failAt};
        const testing_support::Outcome read = testing_support::capture(
            [&](std::string& english, std::string& chinese) {
              return pcbtrans::lookupDefectText(std::ref(source), endOf(c.text), c.text.size(),
                                                code, english, chinese, reading);
            },
            "kept", "kept");
        EXPECT_EQ(read, expected) << c.name << ", code " << code;
      }
    }
  }
  // Roots that are no container: a number needs the byte after it.
  // Named references, not structured bindings: a lambda may capture those
  // only from C++20 on.
  for (const auto& root : std::vector<std::pair<std::string, std::size_t>>{
           {"12", 2}, {"12 ", 2}, {"12 ", 3}, {"true", 4}, {"tru", 3}, {"\"ab\"", 4}}) {
    const std::string& text = root.first;
    const std::size_t failAt = root.second;
    testing_support::FailingDevice device(text, failAt);
    std::istream stream(&device);
    const auto expected = testing_support::capture(
        [&](std::string& english, std::string& chinese) {
          return pcbtrans::lookupDefectStream(stream, 1, english, chinese);
        },
        "kept", "kept");
    testing_support::FailingSource source{text, failAt};
    EXPECT_EQ(testing_support::capture(
                  [&](std::string& english, std::string& chinese) {
                    return pcbtrans::lookupDefectText(std::ref(source), endOf(text), text.size(), 1,
                                                      english, chinese);
                  },
                  "kept", "kept"),
              expected)
        << text << " failing at " << failAt;
  }
}

// The contents of the lookup table, of the fixture files, and files that mix
// sound entries with names that are not strings, with and without content
// after the value, or that do not parse.
std::vector<std::pair<std::string, std::string>> manyCodeContents() {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& c : testing_support::lookupCases()) contents.emplace_back(c.name, c.content);
  for (const auto& file : std::filesystem::directory_iterator(PCBTRANS_FIXTURES_DIR)) {
    if (file.path().extension() != ".json") continue;
    contents.emplace_back(file.path().filename().string(),
                          testing_support::readBytes(file.path().string()));
  }
  const std::string mixed =
      R"({"3": {"cn": "短路", "en": "Short"}, "12": {"cn": 5, "en": "Open"}, "1": {"en": "x"},)"
      R"( "2": {"cn": "两", "en": [2]}, "-3": 7, "3": {"cn": "新", "en": "New"}, "4": {"cn": {}}})";
  contents.emplace_back(
      "KeysThatSortTheOtherWay",
      R"({"5": {"cn": "五", "en": "Five"}, "-10": {"cn": "负十", "en": "Minus"}})");
  contents.emplace_back("MixedNotStrings", mixed);
  contents.emplace_back("MixedNotStringsThenContent", mixed + " ]");
  contents.emplace_back("MixedNotStringsThenValue", mixed + R"( {"1": 1})");
  contents.emplace_back("MixedNotStringsThenFarContent",
                        mixed + std::string(pcbtrans::kFirstReadBytes, ' ') + "x");
  contents.emplace_back("MixedWithByteOrderMark", "\xEF\xBB\xBF" + mixed);
  contents.emplace_back("FailsAfterSoundEntries",
                        R"({"3": {"cn": "短路", "en": "Short"}, "12": {"cn": 5}, "2": })");
  contents.emplace_back("OverflowAfterSoundEntries",
                        R"({"3": {"cn": "短路", "en": "Short"}, "4": -1e400})");
  return contents;
}

// A list of codes asked at once answers each code exactly as one lookup of
// that code alone does, through each reading: codes repeated, codes absent,
// names that are not strings beside sound ones, files that do not parse; and
// two codes whose key texts sort the other way, or one code twice; and codes
// asked already in the order of their key texts, each once, which keep their
// places as asked.
TEST(ManyCodes, EachCodeAnswersAsItsOwnLookup) {
  const std::vector<std::vector<std::int32_t>> codeLists = {
      {3, 12, 1, 2, -3, 4, 0, 3, INT_MIN, 9, INT_MAX, 2147483, 12, 3},
      {-10, 5},
      {5, -10},
      {5, 5},
      {12, 3},
      {1, 2, 3, 4, -3, 12},
      {0, 1, 2, 3, 5, 12, -10, INT_MAX, INT_MIN},
      {1, 2, 3, 3, 12}};
  for (const auto& named : manyCodeContents()) {
    const std::string& name = named.first;
    const std::string& content = named.second;
    for (const auto& codes : codeLists) {
      std::stringbuf source(content);
      const auto bytes = readPadded(source, content.size());
      const auto document = [&content](std::int32_t code, std::string& english,
                                       std::string& chinese) {
        return testing_support::documentLookup(content, code, english, chinese);
      };
      for (const bool shared : {false, true}) {
        using testing_support::outcomesOfEachLookup;
        using testing_support::outcomesOfOneReading;
        const auto expected = outcomesOfEachLookup(document, codes, shared);
        const auto reference = outcomesOfOneReading(
            [&content](const std::vector<std::int32_t>& asked) {
              std::istringstream input(content);
              return pcbtrans::readDefectEntries(input, asked);
            },
            codes, shared);
        const auto referenceEach = outcomesOfEachLookup(
            [&content](std::int32_t code, std::string& english, std::string& chinese) {
              std::istringstream input(content);
              return pcbtrans::lookupDefectStream(input, code, english, chinese);
            },
            codes, shared);
        const auto fast = outcomesOfOneReading(
            [&bytes](const std::vector<std::int32_t>& asked) {
              return pcbtrans::defectEntriesOfBytes(bytes, asked);
            },
            codes, shared);
        const auto fastEach = outcomesOfEachLookup(
            [&bytes](std::int32_t code, std::string& english, std::string& chinese) {
              return pcbtrans::lookupDefectBytes(bytes, code, english, chinese);
            },
            codes, shared);
        const auto text = outcomesOfOneReading(
            [&content](const std::vector<std::int32_t>& asked) {
              CountingSource counting{content};
              return pcbtrans::defectEntriesOfText(std::ref(counting), endOf(content),
                                                   content.size(), asked);
            },
            codes, shared);
        const auto kept = pcbtrans::ConfigBytes::ofText(content);
        const auto streamed = outcomesOfOneReading(
            [&kept](const std::vector<std::int32_t>& asked) {
              return testing_support::entriesHandedOut(kept, asked);
            },
            codes, shared);
        const auto textEach = outcomesOfEachLookup(
            [&content](std::int32_t code, std::string& english, std::string& chinese) {
              CountingSource counting{content};
              return pcbtrans::lookupDefectText(std::ref(counting), endOf(content), content.size(),
                                                code, english, chinese);
            },
            codes, shared);
        const std::string where = name + (shared ? ", one string" : ", two strings") + ", " +
                                  testing::PrintToString(codes);
        EXPECT_EQ(referenceEach, expected) << where;
        EXPECT_EQ(reference, referenceEach) << where;
        EXPECT_EQ(fast, fastEach) << where;
        EXPECT_EQ(fastEach, expected) << where;
        EXPECT_EQ(text, textEach) << where;
        EXPECT_EQ(textEach, expected) << where;
        EXPECT_EQ(streamed, fastEach) << where;
      }
    }
  }
}

TEST(FastLookup, AnswersWithTheJsonLibrarysExceptionsWhenItCannotAnswer) {
  const std::string text = R"({"1": {"cn": "短路", "en": 5}} trailing)";
  std::stringbuf source(text);
  const auto bytes = readPadded(source, text.size());
  std::string english = "kept", chinese = "kept";
  try {
    pcbtrans::lookupDefectBytes(bytes, 1, english, chinese);
    FAIL() << "no exception";
  } catch (const nlohmann::json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be string, but is number");
  }
  EXPECT_EQ(chinese, "短路");
  EXPECT_EQ(english, "kept");
}

// The run-time dispatch takes the best kernel that the processor supports (on
// Windows too, where the AVX2 kernel needs its aligned moves made unaligned).
TEST(FastLookup, RunsTheBestKernelThatTheProcessorSupports) {
  const simdjson::implementation* best = nullptr;
  for (const auto* candidate : simdjson::get_available_implementations()) {
    if (candidate->supported_by_runtime_system()) {
      best = candidate;
      break;
    }
  }
  ASSERT_NE(best, nullptr);
  const std::string active = simdjson::get_active_implementation()->name();
  std::cout << "simdjson kernel: " << active << '\n';
  EXPECT_EQ(active, best->name());
}

}  // namespace
