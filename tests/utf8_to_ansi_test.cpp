#include <gtest/gtest.h>

#include <string>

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
}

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
                      // An ill-formed sequence becomes U+FFFD, which GB18030 writes as 84 31 A4 37;
                      // a truncated sequence is replaced as a whole.
                      Conversion{"a\xFF"
                                 "b",
                                 "a\x84\x31\xA4\x37"
                                 "b"},
                      Conversion{"a\xE7\xBC"
                                 "b",
                                 "a\x84\x31\xA4\x37"
                                 "b"},
                      Conversion{"\xED\xA0\x80",
                                 "\x84\x31\xA4\x37\x84\x31\xA4\x37\x84\x31\xA4\x37"}));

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
