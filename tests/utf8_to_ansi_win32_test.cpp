// The conversion on Windows, run where the active code page is 936.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/utf8_to_ansi.h"

namespace {

using pcbtrans::utf8ToAnsi;

class CodePage936Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 936) GTEST_FAIL() << "active code page is " << GetACP() << ", not 936";
  }
};

TEST_F(CodePage936Test, NullAndEmptyGiveEmpty) {
  EXPECT_EQ(utf8ToAnsi(nullptr), "");
  EXPECT_EQ(utf8ToAnsi(""), "");
}

TEST_F(CodePage936Test, ConvertsUtf8ToTheCodePage) {
  EXPECT_EQ(utf8ToAnsi("plain\\path.json"), "plain\\path.json");
  EXPECT_EQ(utf8ToAnsi("缺陷\\名称.json"), "\xC8\xB1\xCF\xDD\\\xC3\xFB\xB3\xC6.json");
}

TEST_F(CodePage936Test, WhatTheCodePageLacksBecomesItsDefaultCharacter) {
  // An emoji is two UTF-16 units; Wine writes a default character for each of
  // them, Windows one for the pair.
  const std::string emoji = utf8ToAnsi(
      "a\xF0\x9F\x98\x80"
      "b");
  EXPECT_TRUE(emoji == "a?b" || emoji == "a??b") << emoji;
  // An ill-formed sequence becomes U+FFFD, which code page 936 lacks as well.
  EXPECT_EQ(utf8ToAnsi("a\xFF"
                       "b"),
            "a?b");
}

}  // namespace
