#include <gtest/gtest.h>

#include <string>

#include "ill_formed_utf8.h"
#include "support/utf8_to_ansi.h"
#include "thread_locale.h"

namespace {

using pcbtrans::utf8ToAnsi;
using testing_support::ThreadLocale;

TEST(Utf8ToAnsi, NullAndEmptyGiveEmpty) {
  EXPECT_EQ(utf8ToAnsi(nullptr), "");
  EXPECT_EQ(utf8ToAnsi(""), "");
}

TEST(Utf8ToAnsi, Utf8LocaleKeepsTheBytes) {
  ThreadLocale locale("C.UTF-8");
  REQUIRE_LOCALE(locale, "C.UTF-8");
  EXPECT_EQ(utf8ToAnsi("plain/path.json"), "plain/path.json");
  EXPECT_EQ(utf8ToAnsi("配置/缺陷.json"), "配置/缺陷.json");
  EXPECT_EQ(utf8ToAnsi("\xF0\x9F\x98\x80/\xF4\x8F\xBF\xBF/\xEF\xBF\xBD"),
            "\xF0\x9F\x98\x80/\xF4\x8F\xBF\xBF/\xEF\xBF\xBD");
}

// Bytes that are not well-formed UTF-8 name no characters, so a text with
// them converts to nothing in every locale, UTF-8 locales included: a U+FFFD
// in their place could name a file that the caller never meant.
class IllFormedTest : public ::testing::TestWithParam<testing_support::IllFormedUtf8> {};

TEST_P(IllFormedTest, ConvertsToNothingInEveryLocale) {
  const std::string text = "cfg" + GetParam().bytes + "x.json";
  for (const char* name : {"zh_CN.GB18030", "C.UTF-8", "zh_CN.UTF-8", "C"}) {
    ThreadLocale locale(name);
    if (!locale.available() && !testing_support::localesRequired()) continue;
    ASSERT_TRUE(locale.available()) << "no locale " << name;
    EXPECT_EQ(utf8ToAnsi(text.c_str()), "") << name;
    EXPECT_EQ(utf8ToAnsi(("dir/" + GetParam().bytes).c_str()), "") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, IllFormedTest,
                         ::testing::ValuesIn(testing_support::illFormedUtf8Cases()),
                         [](const ::testing::TestParamInfo<testing_support::IllFormedUtf8>& info) {
                           return std::string(info.param.name);
                         });

struct Conversion {
  const char* utf8;
  std::string expected;
};

void PrintTo(const Conversion& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.utf8);
}

class Gb18030Test : public ::testing::TestWithParam<Conversion> {};

TEST_P(Gb18030Test, ConvertsToTheLocalesCharacterSet) {
  ThreadLocale locale("zh_CN.GB18030");
  REQUIRE_LOCALE(locale, "zh_CN.GB18030");
  EXPECT_EQ(utf8ToAnsi(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Gb18030Test,
    ::testing::Values(Conversion{"defects.json", "defects.json"},
                      Conversion{"缺陷/名称.json", "\xC8\xB1\xCF\xDD/\xC3\xFB\xB3\xC6.json"},
                      // Every Unicode character exists in GB18030, an emoji included.
                      Conversion{"\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
                      // U+FFFD itself is a character like any other.
                      Conversion{"a\xEF\xBF\xBD"
                                 "b",
                                 "a\x84\x31\xA4\x37"
                                 "b"}));

// A stand-in character would be an ordinary file-name character, so a text
// with a character that the character set lacks converts to nothing at all,
// never to a shorter or substituted path.
TEST(Utf8ToAnsi, AsciiLocaleConvertsNothingOfATextWithACharacterItLacks) {
  ThreadLocale locale("C");
  ASSERT_TRUE(locale.available());
  EXPECT_EQ(utf8ToAnsi("abc.json"), "abc.json");
  for (const char* text : {"a\xE2\x82\xAC"
                           "b",
                           "缺陷.json", "x\xC3(y", "dir/\xF0\x9F\x98\x80/file.json"}) {
    EXPECT_EQ(utf8ToAnsi(text), "") << text;
  }
}

}  // namespace
