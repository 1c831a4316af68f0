// pcbnames' JSON writer: the same text as the JSON library's dump, names
// that go out as they are and names that need escapes alike, and all of it
// on the stream when a report asks for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "output/json_writer.h"

namespace {

std::string dumped(const nlohmann::json& value) {
  return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// A string written as key and value reads as the JSON library dumps it.
void expectWrittenAsDumped(const std::string& text) {
  std::ostringstream out;
  {
    pcbnames::JsonWriter json(out);
    json.beginObject();
    json.key(text);
    json.string(text);
    json.endObject();
  }
  nlohmann::json expected = nlohmann::json::object();
  expected[text] = text;
  EXPECT_EQ(out.str(), dumped(expected));
}

TEST(JsonWriter, WritesEveryStringAsTheDumpDoes) {
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"ASCII", "Solder bridge 7"},
      {"ideographs", "\u710A\u9521\u6865\u63A5"},
      {"two-byte letters", "Caf\u00E9 \u00FC"},
      {"beyond the BMP", "\U0001F527 tool"},
      {"line separator", "a\u2028b"},
      {"quote", "a\"b"},
      {"backslash", "a\\b"},
      {"control characters", std::string("a\x01\x1F\b\f\n\r\t", 9)},
      {"NUL", std::string("a\0b", 3)},
      {"DEL", "a\x7F"},
      {"C1 control", "a\u009B"},
      {"first three-byte character", "a\u0800z"},
      {"last before the surrogates", "a\uD7FFz"},
      {"first after the surrogates", "a\uE000z"},
      {"last of the BMP", "a\uFFFFz"},
      {"three-byte lead E1 cut short", "a\xE1\x80"},
      {"three-byte lead EF with an ASCII byte", "a\xEF\xBFz"},
      {"lone continuation byte", "a\x80z"},
      {"lead byte without its continuation", "a\xE4z"},
      {"ideograph cut short at the end", "a\xE4\xB8"},
      {"overlong slash", "a\xC0\xAFz"},
      {"overlong three bytes", "a\xE0\x80\xAFz"},
      {"surrogate", "a\xED\xA0\x80z"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80z"},
      {"byte F5", "a\xF5z"},
      {"byte FF", "a\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    expectWrittenAsDumped(c.text);
  }
}

// Plain ASCII is passed over a word at a time: a byte that the dump escapes
// or that is not ASCII is found at every place of a run, and where the run
// ends short of a word.
TEST(JsonWriter, FindsAByteToEscapeAnywhereInARunOfAscii) {
  const struct {
    const char* label;
    std::string byte;
  } cases[] = {
      {"quote", "\""},
      {"backslash", "\\"},
      {"NUL", std::string(1, '\0')},
      {"control", "\x1F"},
      {"DEL", "\x7F"},
      {"space before it", " "},
      {"tilde after it", "~"},
      {"lone continuation", "\x80"},
      {"ideograph", "\u710A"},
      {"byte FF", "\xFF"},
  };
  for (const auto& c : cases) {
    for (std::size_t place = 0; place <= 17; ++place) {
      SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(place));
      expectWrittenAsDumped(std::string(place, 'a') + c.byte + std::string(17 - place, 'z'));
    }
  }
}

TEST(JsonWriter, LaysOutNestedValuesAsTheDumpDoes) {
  std::ostringstream out;
  pcbnames::JsonWriter json(out);
  json.beginObject();
  json.key("codes");
  json.beginArray();
  for (const std::int64_t code : {-2147483648LL, 0LL, 7LL, 4294967295LL}) {
    json.beginObject();
    json.key("code");
    json.number(code);
    json.key("none");
    json.null();
    json.key("yes");
    json.boolean(code > 0);
    json.endObject();
  }
  json.endArray();
  json.key("empty array");
  json.beginArray();
  json.endArray();
  json.key("empty object");
  json.beginObject();
  json.endObject();
  json.endObject();
  nlohmann::json codes = nlohmann::json::array();
  for (const std::int64_t code : {-2147483648LL, 0LL, 7LL, 4294967295LL}) {
    codes.push_back({{"code", code}, {"none", nullptr}, {"yes", code > 0}});
  }
  const nlohmann::json expected = {{"codes", codes},
                                   {"empty array", nlohmann::json::array()},
                                   {"empty object", nlohmann::json::object()}};
  EXPECT_EQ(out.str(), dumped(expected));
}

// What a report has written is on the stream whenever it flushes, so that
// messages on standard error keep their order with it; and a report cut
// short by a failure still leaves what it wrote.
TEST(JsonWriter, HandsOverWhatItHoldsWhenFlushedAndWhenItEnds) {
  std::ostringstream out;
  {
    pcbnames::JsonWriter json(out);
    json.beginObject();
    json.key("files");
    json.beginArray();
    json.flush();
    EXPECT_EQ(out.str(), "{\n  \"files\": [");
    json.string("a");
  }
  EXPECT_EQ(out.str(), "{\n  \"files\": [\n    \"a\"");
}

TEST(JsonWriter, HandsOverALongReportInFullWhenItsOutermostValueEnds) {
  std::ostringstream out;
  pcbnames::JsonWriter json(out);
  nlohmann::json expected = nlohmann::json::array();
  json.beginArray();
  for (int code = 0; code < 5000; ++code) {
    const std::string name = "\u710A\u9521 " + std::to_string(code);
    json.string(name);
    expected.push_back(name);
  }
  json.endArray();
  EXPECT_EQ(out.str(), dumped(expected));
}

}  // namespace
