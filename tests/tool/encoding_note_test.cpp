// The note of check on a file that is not UTF-8, exactly: where a file is
// UTF-8 but for a few bytes and where it is only not UTF-8, CESU-8's
// surrogates, a character cut by the end of the part read, a file too short
// to be anything, and GBK named only for bytes that re-encoding from GBK
// reads.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "reading/analysis.h"
#include "reading/encoding_hint.h"
#include "reencoding/to_utf8.h"

namespace {

const std::string kRetype = "; retype what is there in UTF-8 rather than convert the file";
const std::string kNotUtf8 = "the file is not UTF-8; save it as UTF-8";
const std::string kGbk =
    "the file seems to be in the ANSI code page GBK (GB18030), not UTF-8; save it as UTF-8";

std::optional<std::string> noteOf(const std::string& bytes) {
  const pcbnames::Analysis analysis = pcbnames::analyse(bytes);
  if (!analysis.failure) return std::nullopt;
  return analysis.failure->encodingHint;
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A file of wellFormed Chinese characters and stray Latin-1 bytes: it is
// UTF-8 but for those bytes where there are at most 8 of them and at least two
// well-formed characters beyond ASCII for each; otherwise only not UTF-8.
TEST(EncodingNote, StrayBytesUpToWhereTheFileIsNoLongerUtf8) {
  const struct {
    std::size_t wellFormed;
    std::size_t stray;
    bool named;
  } cases[] = {
      {0, 1, false}, {1, 1, false},  {2, 1, true},   {15, 8, false},
      {16, 8, true}, {17, 9, false}, {18, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wellFormed) + " characters, " + std::to_string(c.stray) +
                 " stray bytes");
    const std::string start =
        "{\"1\": {\"cn\": \"" + repeated("短", c.wellFormed) + "\", \"en\": \"Caf";
    const std::string bytes = start + repeated("\xE9", c.stray) + "\"}}";
    std::string places;
    for (std::size_t i = 0; i < c.stray && i < 3; ++i) {
      places +=
          (i > 0 ? ", " : "") + std::string("0xE9 at 1:") + std::to_string(start.size() + 1 + i);
    }
    const std::string named = "the file is UTF-8 but for " +
                              std::string(c.stray == 1 ? "byte " : "bytes ") + places +
                              (c.stray > 3 ? " and more" : "") + kRetype;
    EXPECT_EQ(noteOf(bytes), c.named ? named : kNotUtf8);
  }
}

// CESU-8 writes a character beyond the BMP as two encoded surrogates, each
// led by 0xED: the file is UTF-8 but for them, however few its other
// characters and however many of them there are.
TEST(EncodingNote, CesuEightIsUtf8ButForItsSurrogates) {
  const std::string pair = "\xED\xA1\x82\xED\xBF\x9E";  // U+2097E
  EXPECT_EQ(noteOf("{\"1\": {\"cn\": \"" + pair + "\", \"en\": \"Short\"}}"),
            "the file is UTF-8 but for bytes 0xED at 1:15, 0xED at 1:18" + kRetype);
  EXPECT_EQ(noteOf("{\"1\": {\"cn\": \"" + repeated(pair, 12) + "\"}}"),
            "the file is UTF-8 but for bytes 0xED at 1:15, 0xED at 1:18, 0xED at 1:21 and more" +
                kRetype);
  // A lone surrogate is three stray bytes, as any other.
  EXPECT_EQ(noteOf("{\"1\": {\"cn\": \"\xED\xA1\x82\", \"en\": \"Short\"}}"), kNotUtf8);
  // Among enough well-formed characters, its three bytes are named: UTF-8
  // has no encoded surrogates, so ED A0 80 is no character.
  EXPECT_EQ(noteOf("{\"1\": {\"cn\": \"" + repeated("短", 6) + "\xED\xA0\x80\"}}"),
            "the file is UTF-8 but for bytes 0xED at 1:33, 0xA0 at 1:34, 0x80 at 1:35" + kRetype);
}

// The part of a file that the note reads ends where it ends, maybe within a
// character: those bytes are no stray bytes.
TEST(EncodingNote, ACharacterCutByTheEndOfThePartReadIsNoStrayByte) {
  const std::string start = "{\"1\": {\"cn\": \"" + repeated("短路", 4) + "\", \"en\": \"Caf\xE9";
  const std::string message =
      "[json.exception.parse_error.101] parse error at line 1, column 39: syntax error while "
      "parsing value - invalid string: ill-formed UTF-8 byte";
  const std::string named =
      "the file is UTF-8 but for byte 0xE9 at 1:" + std::to_string(start.size()) + kRetype;
  for (const std::string cut : {"\xE7", "\xE7\x9F", "\xF0\x9F\x98"}) {
    EXPECT_EQ(pcbnames::encodingHint(start + "\", \"x\": \"" + cut, message), named);
  }
}

// The part of a GBK file that the note reads may end within a character, or
// in a whole one whose second byte would open a UTF-8 sequence: GBK is named
// all the same, as for the whole file.
TEST(EncodingNote, GbkCutByTheEndOfThePartReadIsStillGbk) {
  const std::string names = "\xB6\xCC\xC2\xB7\xBF\xAA\xC2\xB7\xC6\xAB\xD2\xC6\xC8\xB1\xBC\xFE";
  const std::string start = "{\n  \"1\": {\"cn\": \"" + names +
                            "\", \"en\": \"x\"},\n  \"2\": {\"cn\": \"" + names +
                            "\", \"en\": \"x\"},\n  \"3\": {\"cn\": \"";
  const std::string message =
      "[json.exception.parse_error.101] parse error at line 1, column 16: syntax error while "
      "parsing value - invalid string: ill-formed UTF-8 byte";
  for (const std::string end : {"\xCE\xFD", "\xCE\xFD\xB6", "\xCE"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    EXPECT_EQ(pcbnames::encodingHint(start + end, message), kGbk);
  }
}

// One byte, "{", is too short to be UTF-16 or UTF-32; its error is no
// encoding's.
TEST(EncodingNote, AOneByteFileGetsNoNote) {
  const pcbnames::Analysis analysis = pcbnames::analyse(std::string("{"));
  ASSERT_TRUE(analysis.failure.has_value());
  EXPECT_EQ(analysis.failure->encodingHint, std::nullopt);
}

// GBK is named only for a file that re-encoding from GB18030 (and so from
// GBK, GB2312 and code page 936) reads whole. A lone 0x80, the euro sign of
// code page 936 alone, is no GBK byte for either; GB18030's four-byte codes
// count only where they encode a character.
TEST(EncodingNote, NamesGbkOnlyForWhatReencodingReads) {
  const std::string names = "\xB6\xCC\xC2\xB7\xBF\xAA\xC2\xB7\xC6\xAB\xD2\xC6\xC8\xB1\xBC\xFE";
  std::string text = "{\n";
  for (int code = 1; code <= 8; ++code) {
    text += "  \"" + std::to_string(code) + "\": {\"cn\": \"" + names + "\", \"en\": \"x\"},\n";
  }
  const struct {
    const char* label;
    std::string sequence;
    bool gbk;
  } cases[] = {
      {"nothing more", "", true},
      {"the euro sign of GB18030", "\xA2\xE3", true},
      {"a user-defined code", "\xAA\xA1", true},
      {"the first four-byte code", "\x81\x30\x81\x30", true},
      {"the last of the BMP", "\x84\x31\xA4\x39", true},
      {"beyond the BMP", "\x90\x30\x81\x30", true},
      {"the last code", "\xE3\x32\x9A\x35", true},
      {"the euro sign of code page 936", "\x80", false},
      {"two of them", "\x80\x80", false},
      {"0xFF", "\xFF", false},
      {"a trail byte 0x7F", "\x81\x7F", false},
      {"past the BMP's codes", "\x84\x31\xA5\x30", false},
      {"past the last code", "\xE3\x32\x9A\x36", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bytes = text + "  \"9\": {\"cn\": \"" + names + c.sequence + "\"}\n}\n";
    const auto reencoded = pcbnames::toUtf8(bytes, pcbnames::SourceEncoding::kGb18030);
    EXPECT_EQ(reencoded.hasValue(), c.gbk);
    EXPECT_EQ(noteOf(bytes), c.gbk ? kGbk : kNotUtf8);
  }
}

}  // namespace
