// pcbnames check: the findings of each trap, of its kind and at its place,
// and nothing else.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "findings/checker.h"
#include "findings/finding_kinds.h"
#include "reading/analysis.h"
#include "text/display.h"
#include "text/normalization.h"
#include "text/screen_traps.h"
#include "text/utf8.h"
#include "trap_cases.h"

namespace {

using pcbnames::FindingKind;
using trap_cases::TrapCase;
using trap_cases::trapCases;

class CheckTrapTest : public ::testing::TestWithParam<TrapCase> {};

TEST_P(CheckTrapTest, NamesTheTrapAtItsPlaceAndNothingElse) {
  const TrapCase& c = GetParam();
  const auto findings = pcbnames::findingsOf(pcbnames::analyse(c.content));
  ASSERT_EQ(findings.size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    const auto& got = findings[i];
    const auto& want = c.expected[i];
    SCOPED_TRACE(got.message);
    EXPECT_EQ(got.severity(), want.severity);
    EXPECT_STREQ(got.kindName(), pcbnames::infoOf(want.kind).name);
    EXPECT_EQ(got.at.line, want.line);
    if (want.column != 0) {
      EXPECT_EQ(got.at.column, want.column);
    }
    EXPECT_NE(got.message.find(want.contains), std::string::npos);
    EXPECT_EQ(got.relatedAt.has_value(), want.relatedLine != 0);
    if (got.relatedAt) {
      EXPECT_EQ(got.relatedAt->line, want.relatedLine);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Traps, CheckTrapTest, ::testing::ValuesIn(trapCases()),
                         [](const ::testing::TestParamInfo<TrapCase>& info) {
                           return std::string(info.param.name);
                         });

// Every kind in the list is one that check finds, so that the list the
// manual page documents holds no kind that never comes.
TEST(CheckTrapFile, EveryKindIsFoundByATrap) {
  std::set<FindingKind> found;
  for (const TrapCase& c : trapCases()) {
    for (const auto& finding : pcbnames::findingsOf(pcbnames::analyse(c.content))) {
      found.insert(finding.kind);
    }
  }
  for (const auto& kind : pcbnames::kFindingKinds) {
    EXPECT_EQ(found.count(kind.kind), 1u) << kind.name << " is found by no trap";
  }
}

// The code and the member a finding is about, for scripts that act on them.
TEST(CheckTrapFile, FindingsNameTheirCodeAndMember) {
  const struct {
    std::string content;
    FindingKind kind;
    std::optional<std::int32_t> code;
    std::optional<std::string> member;
  } cases[] = {
      {R"({"03": {"cn": "x", "en": "y"}})", FindingKind::kKeyLeadingZeros, std::nullopt, "03"},
      {R"({"1": 1, "\u0031": {"cn": "x", "en": "y"}})", FindingKind::kKeyRepeated, 1, "1"},
      {R"({"-7": [1]})", FindingKind::kEntryNotObject, -7, std::nullopt},
      {R"({"2": {"en": "y"}})", FindingKind::kNameMissing, 2, "cn"},
      {R"({"2": {"cn": "x", "en": "y", "en": "z"}})", FindingKind::kNameRepeated, 2, "en"},
      {R"({"2": {"CN": "x", "en": "y"}})", FindingKind::kMemberLookAlike, 2, "CN"},
      {R"({"2": {"cn": "x", "Cn": "w", "en": "y"}})", FindingKind::kMemberLookAlikeBesideReal, 2,
       "Cn"},
      {R"({"2": {"cn": "x", "en": null}})", FindingKind::kNameNotString, 2, "en"},
      {R"({"2": {"cn": "x\u200b", "en": "y"}})", FindingKind::kNameInvisibleCharacter, 2, "cn"},
      {R"([1])", FindingKind::kRootNotObject, std::nullopt, std::nullopt},
      {R"({"1": {"cn": "x", "en": "y"}} 1)", FindingKind::kTrailingContent, std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    std::size_t found = 0;
    for (const auto& finding : pcbnames::findingsOf(pcbnames::analyse(c.content))) {
      if (finding.kind != c.kind) continue;
      ++found;
      EXPECT_EQ(finding.code, c.code) << c.content;
      EXPECT_EQ(finding.member, c.member) << c.content;
    }
    EXPECT_EQ(found, 1u) << c.content;
  }
}

// One rule decides what a name's traps are: check names a kind for each
// trap a name holds, and every escape of the name (list's and diff's columns,
// the names that check quotes) escapes exactly those characters. Per class:
// controls, separators, bidirectional controls and invisible characters
// wherever they stand, but an invisible character that a defined sequence
// needs nowhere; white space and braille blanks at a name's ends only; a
// combining mark where nothing before it shows; every character of a name
// that shows nothing; the characters beyond ASCII of the part that
// normalization form C changes. A fallback text is a trap of the whole name,
// with no character to escape.
TEST(CheckTrapFile, EscapesAreExactlyWhatCheckNames) {
  const struct {
    const char* label;
    const char* name;   // a JSON string's content
    const char* shown;  // as a column shows it
    std::vector<FindingKind> kinds;
  } cases[] = {
      {"NUL", R"(a\u0000b)", R"(a\u0000b)", {FindingKind::kNameControlCharacter}},
      {"line feed and tab", R"(a\nb\tc)", R"(a\nb\tc)", {FindingKind::kNameControlCharacter}},
      {"terminal escape", R"(\u001b[2J)", R"(\u001B[2J)", {FindingKind::kNameControlCharacter}},
      {"DEL and C1", R"(a\u007f\u009b)", R"(a\u007F\u009B)", {FindingKind::kNameControlCharacter}},
      {"line separator", R"(a\u2028b)", R"(a\u2028b)", {FindingKind::kNameLineSeparator}},
      {"bidirectional override",
       R"(\u202eab)",
       R"(\u202Eab)",
       {FindingKind::kNameBidirectionalControl}},
      {"soft hyphen", R"(Sh\u00adort)", R"(Sh\u00ADort)", {FindingKind::kNameInvisibleCharacter}},
      {"selector after a letter",
       R"(Offset\ufe0f)",
       R"(Offset\uFE0F)",
       {FindingKind::kNameInvisibleCharacter}},
      {"emoji presentation", R"(Heart \u2764\ufe0f)", "Heart \u2764\uFE0F", {}},
      {"emoji ZWJ sequence", R"(\ud83e\uddd1\u200d\ud83d\udd27)", "\U0001F9D1\u200D\U0001F527", {}},
      {"Persian non-joiner", R"(\u0645\u06cc\u200c\u062e)", "\u0645\u06CC\u200C\u062E", {}},
      {"Bengali ya-phala after ra", R"(\u09b0\u200d\u09cd\u09af)", "\u09B0\u200D\u09CD\u09AF", {}},
      {"ideographic variation sequence", R"(\u845b\udb40\udd00)", "\u845B\U000E0100", {}},
      {"selector after a symbol without that sequence",
       R"(\u2229\ufe01)",
       "\u2229\\uFE01",
       {FindingKind::kNameInvisibleCharacter}},
      {"braille blank alone", R"(\u2800)", R"(\u2800)", {FindingKind::kNameBlank}},
      {"braille blank inside", R"(Sh\u2800ort)", "Sh\u2800ort", {}},
      {"braille blank at the end",
       R"(Short\u2800)",
       R"(Short\u2800)",
       {FindingKind::kNameEdgeWhiteSpace}},
      {"lone combining mark", R"(\u0301)", R"(\u0301)", {FindingKind::kNameBlank}},
      {"combining mark first",
       R"(\u0301Short)",
       R"(\u0301Short)",
       {FindingKind::kNameLoneCombiningMark}},
      {"combining mark after an invisible character",
       R"(a\u200b\u0301)",
       R"(a\u200B\u0301)",
       {FindingKind::kNameInvisibleCharacter, FindingKind::kNameLoneCombiningMark}},
      {"combining mark on its letter", R"(q\u0301)", "q\u0301", {}},
      {"decomposed accent", R"(Cafe\u0301)", R"(Cafe\u0301)", {FindingKind::kNameNotNfc}},
      {"composed accent", R"(Caf\u00e9)", "Caf\u00E9", {}},
      {"space at the end", "Short ", R"(Short\u0020)", {FindingKind::kNameEdgeWhiteSpace}},
      {"ideographic space first",
       R"(\u3000短路)",
       R"(\u3000短路)",
       {FindingKind::kNameEdgeWhiteSpace}},
      {"spaces inside", R"(Short circuit\u00a0x)", "Short circuit\u00A0x", {}},
      {"only spaces", "  ", R"(\u0020\u0020)", {FindingKind::kNameBlank}},
      {"flag", R"(Flag \ud83c\udde8\ud83c\uddf3)", "Flag \U0001F1E8\U0001F1F3", {}},
      {"two flags",
       R"(\ud83c\uddef\ud83c\uddf5\ud83c\udde9\ud83c\uddea)",
       "\U0001F1EF\U0001F1F5\U0001F1E9\U0001F1EA",
       {}},
      {"lone regional indicator",
       R"(Flag \ud83c\udde8)",
       R"(Flag \uD83C\uDDE8)",
       {FindingKind::kNameLoneRegionalIndicator}},
      {"odd run of regional indicators",
       R"(\ud83c\udde8\ud83c\uddf3\ud83c\uddfa)",
       "\U0001F1E8\U0001F1F3\\uD83C\\uDDFA",
       {FindingKind::kNameLoneRegionalIndicator}},
      {"regional indicators parted by a letter",
       R"(\ud83c\udde8x\ud83c\uddf3)",
       R"(\uD83C\uDDE8x\uD83C\uDDF3)",
       {FindingKind::kNameLoneRegionalIndicator}},
      {"fallback text", "Unkonwn", "Unkonwn", {FindingKind::kNameFallbackText}},
      {"backslash", R"(a\\b)", R"(a\\b)", {}},
      {"ideographs and ASCII", "短路 Short", "短路 Short", {}},
      {"space first", " Short", R"(\u0020Short)", {FindingKind::kNameEdgeWhiteSpace}},
      {"ideograph before a combining mark", R"(短\u0301)", "短\u0301", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string config = std::string(R"({"1": {"cn": "短路", "en": ")") + c.name + "\"}}";
    const auto analysis = pcbnames::analyse(config);
    std::vector<FindingKind> kinds;
    for (const auto& finding : pcbnames::findingsOf(analysis)) kinds.push_back(finding.kind);
    EXPECT_EQ(kinds, c.kinds);
    const std::string text = analysis.entryAt(analysis.entries.at(1)).english->value.text;
    EXPECT_EQ(pcbnames::visible(text), c.shown);
    EXPECT_EQ(pcbnames::quoted(text), std::string("\"") + c.shown + "\"");
  }
}

TEST(CheckTrapFile, SyntaxErrorCarriesTheJsonLibrarysPosition) {
  const auto findings =
      pcbnames::findingsOf(pcbnames::analyse("{\n  \"1\": {\"cn\": \"x\" \"en\": 1}}"));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].at.line, 2u);
  EXPECT_EQ(findings[0].at.column, 22u);
  EXPECT_NE(findings[0].message.find("parse error at line 2, column 22"), std::string::npos);
}

// Each member's entry is found by its code whatever the order of the keys:
// only the last of a repeated key's entries is checked, and each repeat
// names its code.
TEST(CheckTrapFile, RepeatsAndEntriesAreFoundInAnyOrderOfKeys) {
  const struct {
    const char* label;
    const char* config;
    std::vector<std::pair<std::size_t, FindingKind>> found;  // line, kind
  } cases[] = {
      {"ascending",
       "{\n\"1\": {\"cn\": \"a\"},\n\"2\": {\"cn\": \"b\", \"en\": \"b\"},\n\"2\": {\"cn\": "
       "\"c\"}\n}",
       {{2, FindingKind::kNameMissing},
        {4, FindingKind::kKeyRepeated},
        {4, FindingKind::kNameMissing}}},
      {"descending",
       "{\n\"3\": {\"cn\": \"a\"},\n\"2\": {\"cn\": \"b\", \"en\": \"b\"},\n\"1\": {\"cn\": "
       "\"c\"}\n}",
       {{2, FindingKind::kNameMissing}, {4, FindingKind::kNameMissing}}},
      {"mixed, with repeats",
       "{\n\"3\": {\"cn\": \"a\"},\n\"1\": {\"cn\": \"b\", \"en\": \"b\"},\n"
       "\"3\": {\"cn\": \"c\", \"en\": \"c\"},\n\"2\": {\"cn\": \"d\"},\n\"1\": {\"cn\": \"e\"}\n}",
       {{4, FindingKind::kKeyRepeated},
        {5, FindingKind::kNameMissing},
        {6, FindingKind::kKeyRepeated},
        {6, FindingKind::kNameMissing}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::pair<std::size_t, FindingKind>> found;
    for (const auto& finding : pcbnames::findingsOf(pcbnames::analyse(c.config))) {
      found.emplace_back(finding.at.line, finding.kind);
    }
    EXPECT_EQ(found, c.found);
  }
}

// A plain name is shown as it is and checked without the rule of the traps,
// so every character that it lets through must be one that the rule never
// marks and that normalization leaves: alone, between letters, doubled.
TEST(PlainName, HoldsNothingThatTheRuleOfTheTrapsMarks) {
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string one;
    pcbnames::appendUtf8(one, c);
    for (const std::string& text : {one, "a" + one + "b", one + one}) {
      if (!pcbnames::isPlainName(text)) continue;
      SCOPED_TRACE(static_cast<unsigned>(c));
      for (const pcbnames::ScreenTrap trap :
           pcbnames::screenTrapsOf(pcbnames::codePointsOf(text))) {
        EXPECT_EQ(trap, pcbnames::ScreenTrap::kNone);
      }
      EXPECT_TRUE(pcbnames::isNfc(text));
    }
  }
}

TEST(PlainName, TakesOnlyPrintableAsciiAndTheCommonIdeographs) {
  const struct {
    const char* label;
    std::string text;
    bool plain;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "Solder bridge 7", true},
      {"ideographs", "\u710A\u9521", true},
      {"first ideograph", "\u4E00", true},
      {"last ideograph", "\u9FFF", true},
      {"before the ideographs", "\u4DFF", false},
      {"after the ideographs", "\uA000", false},
      {"space first", " a", false},
      {"space last", "a ", false},
      {"tab inside", "a\tb", false},
      {"DEL", "a\x7F", false},
      {"accented letter", "Caf\u00E9", false},
      {"ideograph cut short", "\xE4\xB8", false},
      {"lone continuation byte", "a\x80", false},
      {"continuation byte for a second one", "\xE4\xB8\xAD\x80", false},
      {"ideograph lead with an ASCII byte",
       "\xE4"
       "ab",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(pcbnames::isPlainName(c.text), c.plain);
  }
}

// diff tells names apart that a screen shows as nothing at all.
TEST(ScreenRule, ShowsNothingOfOnlyWhiteSpaceAndInvisibleCharacters) {
  const struct {
    const char* label;
    std::string text;
    bool nothing;
  } cases[] = {
      {"empty", "", true},
      {"a space", " ", true},
      {"ideographic space and a mark of direction", "\u3000\u200E", true},
      {"zero-width space", "\u200B", true},
      {"braille blank", "\u2800", true},
      {"a letter among spaces", " a ", false},
      {"a combining mark", "\u0301", false},
      {"a control character", "\t", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(pcbnames::showsNothing(c.text), c.nothing);
  }
}

}  // namespace
