// pcbnames fix's repairs: each trap a file can hold and the exact bytes it
// becomes, the conflicts left as they were, the bytes that no repair
// touches, and after every repair a file in which check finds none of what
// was repaired.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "findings/checker.h"
#include "reading/analysis.h"
#include "reencoding/to_utf8.h"
#include "repairs/repair_planner.h"
#include "text/utf8.h"
#include "trap_cases.h"

namespace {

using pcbnames::FindingKind;
using pcbnames::SourceEncoding;

// A repair as the plan must give it: its kind, whether it was made, and its
// place (line 0: the whole file).
struct Expected {
  FindingKind kind;
  bool fixed;
  std::size_t line;
  std::size_t column;

  bool operator==(const Expected& other) const {
    return kind == other.kind && fixed == other.fixed && line == other.line &&
           column == other.column;
  }
};

std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << pcbnames::infoOf(e.kind).name << (e.fixed ? " fixed " : " left ") << e.line << ':'
             << e.column;
}

constexpr bool kFixed = true;
constexpr bool kLeft = false;

struct RepairCase {
  const char* name;
  std::string before;
  // The repaired file; empty where nothing is repaired and nothing written.
  std::string after;
  std::vector<Expected> repairs;
  std::optional<SourceEncoding> named = std::nullopt;
};

void PrintTo(const RepairCase& c, std::ostream* out) {
  *out << c.name;
}

// UTF-8 text in UTF-16 or UTF-32 of either byte order, with or without the
// byte-order mark.
std::string encoded(const std::string& utf8, int unitBytes, bool little, bool mark) {
  std::u32string text = pcbnames::codePointsOf(utf8);
  if (mark) text.insert(text.begin(), U'\uFEFF');
  std::string out;
  const auto unit = [&](char32_t value) {
    for (int i = 0; i < unitBytes; ++i) {
      const int shift = 8 * (little ? i : unitBytes - 1 - i);
      out += static_cast<char>((value >> shift) & 0xFF);
    }
  };
  for (const char32_t c : text) {
    if (unitBytes == 2 && c > 0xFFFF) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

const std::string kShort = R"({"1": {"cn": "短路", "en": "Short"}})";
// The same in GBK.
const std::string kShortInGbk = "{\"1\": {\"cn\": \"\xB6\xCC\xC2\xB7\", \"en\": \"Short\"}}";

std::vector<RepairCase> repairCases() {
  const FindingKind zeros = FindingKind::kKeyLeadingZeros;
  const FindingKind plus = FindingKind::kKeyPlusSign;
  const FindingKind space = FindingKind::kKeyWhiteSpace;
  const FindingKind negativeZero = FindingKind::kKeyNegativeZero;
  const FindingKind repeatedKey = FindingKind::kKeyRepeated;
  const FindingKind repeatedName = FindingKind::kNameRepeated;
  const FindingKind lookAlike = FindingKind::kMemberLookAlike;
  const FindingKind besideReal = FindingKind::kMemberLookAlikeBesideReal;
  const FindingKind encoding = FindingKind::kFileEncoding;
  return {
      // Nothing to repair.
      {"Sound", kShort, "", {}},
      {"RootNotAnObject", "[1, 2]", "", {}},
      {"KeysCheckFindsButFixLeavesAlone",
       R"({"3.0": 1, "3e0": 2, "": 3, "x": 4, "2147483648": 5, "$schema": "s.json", "9": "x"})",
       "",
       {}},
      // An escape that spells the key of a code is that key.
      {"EscapedKeyOfACode", R"({"\u0033": {"cn": "x", "en": "y"}})", "", {}},

      // Keys that mean one code.
      {"LeadingZeros",
       R"({"03": {"cn": "缺件", "en": "Missing"}})",
       R"({"3": {"cn": "缺件", "en": "Missing"}})",
       {{zeros, kFixed, 1, 2}}},
      {"PlusSign", R"({"+8": {"cn": "多锡"}})", R"({"8": {"cn": "多锡"}})", {{plus, kFixed, 1, 2}}},
      {"WhiteSpaceAround",
       R"({" 3": "a", "4 ": "b", "\t5\n": "c", " +06 ": "d", "7\r": "e"})",
       R"({"3": "a", "4": "b", "5": "c", "6": "d", "7": "e"})",
       {{space, kFixed, 1, 2},
        {space, kFixed, 1, 13},
        {space, kFixed, 1, 24},
        {space, kFixed, 1, 38},
        {space, kFixed, 1, 52}}},
      {"UnicodeWhiteSpaceAround",
       "{\"\xC2\xA0"
       "3\": \"a\", \"4\\u3000\": \"b\", \"\\u20285\\u00a0\": \"c\"}",
       R"({"3": "a", "4": "b", "5": "c"})",
       {{space, kFixed, 1, 2}, {space, kFixed, 1, 14}, {space, kFixed, 1, 30}}},
      {"NegativeZeroAndZeros",
       R"({"-0": 1, "+7": 2, "-007": 3, "0010": 4})",
       R"({"0": 1, "7": 2, "-7": 3, "10": 4})",
       {{negativeZero, kFixed, 1, 2},
        {plus, kFixed, 1, 11},
        {zeros, kFixed, 1, 20},
        {zeros, kFixed, 1, 31}}},
      {"EscapedKeyWithALeadingZero", R"({"\u00303": 1})", R"({"3": 1})", {{zeros, kFixed, 1, 2}}},
      {"TheEndsOfTheRange",
       R"({"+2147483647": 1, "-02147483648": 2})",
       R"({"2147483647": 1, "-2147483648": 2})",
       {{plus, kFixed, 1, 2}, {zeros, kFixed, 1, 20}}},

      // Keys that fix leaves, with the reason.
      {"BeyondTheRange",
       R"({"+2147483648": 1, "-002147483649": 2})",
       "",
       {{plus, kLeft, 1, 2}, {zeros, kLeft, 1, 20}}},
      {"KeyOfTheCodeTaken", R"({"03": {"cn": "a"}, "3": {"cn": "b"}})", "", {{zeros, kLeft, 1, 2}}},
      {"KeyOfTheCodeTakenByAnEscape", R"({"03": 1, "\u0033": 2})", "", {{zeros, kLeft, 1, 2}}},
      {"TwoKeysWouldBecomeOne",
       R"({"03": {"cn": "a"}, "+3": {"cn": "b"}})",
       "",
       {{zeros, kLeft, 1, 2}, {plus, kLeft, 1, 21}}},
      {"NoNumberWithinTheKey",
       R"({"1 2": 1, "+": 2, " ": 3, "+-3": 4})",
       "",
       {{space, kLeft, 1, 2}, {plus, kLeft, 1, 12}, {space, kLeft, 1, 20}, {plus, kLeft, 1, 28}}},
      {"TheEntryWouldThrowOnceItCounts",
       R"({"03": {"cn": 7, "en": "x"}, "04": {"cn": "y", "en": [1]}})",
       "",
       {{zeros, kLeft, 1, 2}, {zeros, kLeft, 1, 30}}},

      // A key that never matches and repeats: the later entry replaces the
      // earlier one, as for the key of a code, and then takes its code.
      {"RepeatedKeyWithoutCode",
       R"({"03": 1, "03": 2})",
       R"({"3": 2})",
       {{repeatedKey, kFixed, 1, 2}, {zeros, kFixed, 1, 11}}},
      {"RepeatedKeyThatMeansNoCode",
       R"({"x": 1, "1": 0, "x": 2, "\u0078": 3})",
       R"({"1": 0, "\u0078": 3})",
       {{repeatedKey, kFixed, 1, 2}, {repeatedKey, kFixed, 1, 18}}},

      // Shadowed repeats: the earlier member goes with its comma and the
      // white space after it.
      {"RepeatedKeyOnOneLine",
       R"({"4": {"cn": "偏移", "en": "Shift"}, "4": {"cn": "偏移", "en": "Offset"}})",
       R"({"4": {"cn": "偏移", "en": "Offset"}})",
       {{repeatedKey, kFixed, 1, 2}}},
      {"RepeatedKeyOnLinesOfTheirOwn",
       "{\n  \"1\": 1,\n  \"4\": {\"en\": \"A\"},\n  \"4\": {\"en\": \"B\"}\n}\n",
       "{\n  \"1\": 1,\n  \"4\": {\"en\": \"B\"}\n}\n",
       {{repeatedKey, kFixed, 3, 3}}},
      {"RepeatedKeyThreeTimesWithCrLf",
       "{\r\n  \"4\": 1,\r\n  \"9\": 0,\r\n  \"\\u0034\": 2,\r\n  \"4\": 3\r\n}\r\n",
       "{\r\n  \"9\": 0,\r\n  \"4\": 3\r\n}\r\n",
       {{repeatedKey, kFixed, 2, 3}, {repeatedKey, kFixed, 4, 3}}},
      {"RepeatedKeyWithCommasFirst",
       "{ \"4\": 1\n, \"4\": 2\n, \"5\": 3\n}",
       "{ \"4\": 2\n, \"5\": 3\n}",
       {{repeatedKey, kFixed, 1, 3}}},
      {"RepeatedNameInAnEntry",
       R"({"5": {"cn": "立碑", "cn": "墓碑", "en": "Tombstone"}})",
       R"({"5": {"cn": "墓碑", "en": "Tombstone"}})",
       {{repeatedName, kFixed, 1, 8}}},
      {"RepeatedNamesOnLinesOfTheirOwn",
       "{\"5\": {\n    \"en\": \"a\",\n    \"cn\": 7,\n    \"en\": \"c\",\n    \"cn\": \"d\"\n}}",
       "{\"5\": {\n    \"en\": \"c\",\n    \"cn\": \"d\"\n}}",
       {{repeatedName, kFixed, 2, 5}, {repeatedName, kFixed, 3, 5}}},
      // Only in the entry that lookups find: the replaced one goes whole.
      {"RepeatsInsideAReplacedEntry",
       R"({"6": {"CN": "a", "cn": 1, "cn": 2}, "6": {"cn": "b", "en": "c"}})",
       R"({"6": {"cn": "b", "en": "c"}})",
       {{repeatedKey, kFixed, 1, 2}}},

      // Look-alike member names.
      {"UpperCaseName",
       R"({"6": {"CN": "桥接", "en": "Bridge"}})",
       R"({"6": {"cn": "桥接", "en": "Bridge"}})",
       {{lookAlike, kFixed, 1, 8}}},
      {"EveryKindOfLookAlike",
       "{\"1\": {\"Cn\": \"a\"}, \"2\": {\"ｃｎ\": \"b\"}, \"3\": {\"cn \": \"c\"}, "
       "\"4\": {\"\xD1\x81n\": \"d\"}, \"5\": {\"c\xE2\x80\x8Bn\": \"e\"}, \"6\": {\"\\u0043N\": "
       "\"f\"}, \"7\": {\"En\": \"g\", \"\xD0\xB5N\": 1}}",
       "{\"1\": {\"cn\": \"a\"}, \"2\": {\"cn\": \"b\"}, \"3\": {\"cn\": \"c\"}, "
       "\"4\": {\"cn\": \"d\"}, \"5\": {\"cn\": \"e\"}, \"6\": {\"cn\": \"f\"}, "
       "\"7\": {\"En\": \"g\", \"\xD0\xB5N\": 1}}",
       {{lookAlike, kFixed, 1, 8},
        {lookAlike, kFixed, 1, 26},
        {lookAlike, kFixed, 1, 48},
        {lookAlike, kFixed, 1, 67},
        {lookAlike, kFixed, 1, 86},
        {lookAlike, kFixed, 1, 107},
        {lookAlike, kLeft, 1, 130},
        {lookAlike, kLeft, 1, 141}}},
      {"BothNamesLookAlike",
       R"({"7": {"CN": "少锡", "en ": "Solder"}})",
       R"({"7": {"cn": "少锡", "en": "Solder"}})",
       {{lookAlike, kFixed, 1, 8}, {lookAlike, kFixed, 1, 24}}},
      {"LookAlikeBesideTheRealName",
       R"({"6": {"cn": "a", "CN": "b", "en": "c"}})",
       "",
       {{besideReal, kLeft, 1, 19}}},
      {"TwoLookAlikesOfOneName",
       R"({"6": {"CN": "a", "Cn": "b", "en": "c"}})",
       "",
       {{lookAlike, kLeft, 1, 8}, {lookAlike, kLeft, 1, 19}}},
      {"ALookAlikeThatIsNoString",
       R"({"6": {"CN": null, "en": "c"}})",
       "",
       {{lookAlike, kLeft, 1, 8}}},
      // A key repaired makes its entry the one that lookups find, with its
      // own repairs; under a key left, the entry is no code's.
      {"KeyAndNamesOfOneEntry",
       R"({"06": {"CN": "a", "en": "b", "en": "c"}})",
       R"({"6": {"cn": "a", "en": "c"}})",
       {{zeros, kFixed, 1, 2}, {lookAlike, kFixed, 1, 9}, {repeatedName, kFixed, 1, 20}}},
      {"EntryUnderAKeyLeft",
       R"({"06": {"CN": "a"}, "6": {"cn": "b"}})",
       "",
       {{zeros, kLeft, 1, 2}}},

      // Every other byte kept: the byte-order mark, CR LF, tabs, white
      // space around colons and commas, member order, escapes in names, and
      // what follows the first value.
      {"EveryOtherByteKept",
       "\xEF\xBB\xBF{\r\n\t\"03\" :\t{ \"en\":\"Sh\\u006Frt\" , \"CN\" : \"\\u77ed\\u8def\" } "
       ",\r\n\t\"2\":{\"cn\":\"\xE5\xBC\x80\xE8\xB7\xAF\",\"en\":\"Open\"}\r\n}\r\n{\"9\": "
       "1}\r\n",
       "\xEF\xBB\xBF{\r\n\t\"3\" :\t{ \"en\":\"Sh\\u006Frt\" , \"cn\" : \"\\u77ed\\u8def\" } "
       ",\r\n\t\"2\":{\"cn\":\"\xE5\xBC\x80\xE8\xB7\xAF\",\"en\":\"Open\"}\r\n}\r\n{\"9\": "
       "1}\r\n",
       {{zeros, kFixed, 2, 2}, {lookAlike, kFixed, 2, 31}}},

      // The encoding, certain from a byte-order mark, or where check names
      // it and the file then reads as JSON.
      {"Utf16LittleEndianWithAMark",
       encoded(kShort, 2, true, true),
       kShort,
       {{encoding, kFixed, 0, 0}}},
      {"Utf16BigEndianWithoutAMark",
       encoded(kShort, 2, false, false),
       kShort,
       {{encoding, kFixed, 0, 0}}},
      {"Utf32LittleEndianWithoutAMark",
       encoded(kShort, 4, true, false),
       kShort,
       {{encoding, kFixed, 0, 0}}},
      {"Utf32BigEndianWithAMark",
       encoded(kShort, 4, false, true),
       kShort,
       {{encoding, kFixed, 0, 0}}},
      // Beyond the BMP, and the other repairs in the UTF-8 text, at its
      // places.
      {"ReencodedThenRepaired",
       encoded("{\n  \"03\": {\"CN\": \"𠮷\", \"en\": \"Short\"}\n}\n", 2, true, true),
       "{\n  \"3\": {\"cn\": \"𠮷\", \"en\": \"Short\"}\n}\n",
       {{encoding, kFixed, 0, 0}, {zeros, kFixed, 2, 3}, {lookAlike, kFixed, 2, 10}}},
      // With a mark, the encoding is certain even where the text is no JSON;
      // without one, it is not.
      {"MarkedButNoJson",
       encoded(R"({"1": )", 2, true, true),
       R"({"1": )",
       {{encoding, kFixed, 0, 0}, {FindingKind::kParseError, kLeft, 1, 7}}},
      {"UnmarkedAndNoJson", encoded(R"({"1": )", 2, true, false), "", {{encoding, kLeft, 0, 0}}},
      {"UnmarkedAndCutShort",
       encoded(kShort, 2, true, false).substr(1),
       "",
       {{encoding, kLeft, 0, 0}}},
      {"NotUtf8AndNotCertain", "{\"1\": {\"en\": \"Caf\xE9\"}}", "", {{encoding, kLeft, 0, 0}}},
      // --from-encoding decides where check cannot tell (GBK, too short to
      // name), as far as every byte converts; a file that reads as UTF-8 is
      // not read otherwise.
      {"TooShortToTell", kShortInGbk, "", {{encoding, kLeft, 0, 0}}},
      {"NamedEncodingDecides",
       kShortInGbk,
       kShort,
       {{encoding, kFixed, 0, 0}},
       SourceEncoding::kGb18030},
      {"NamedEncodingInvalidThere",
       "{\"1\": {\"en\": \"Caf\xE9\"}}",
       "",
       {{encoding, kLeft, 0, 0}},
       SourceEncoding::kGb18030},
      {"NamedEncodingCutShort",
       encoded(kShort, 2, false, false).substr(1),
       "",
       {{encoding, kLeft, 0, 0}},
       SourceEncoding::kUtf16Be},
      {"NamedEncodingOfAUtf8File", kShort, "", {{encoding, kLeft, 0, 0}}, SourceEncoding::kGb18030},
      {"NamedEncodingThatReadsAsciiAlike",
       R"({"03": {"en": "Short"}})",
       R"({"3": {"en": "Short"}})",
       {{zeros, kFixed, 1, 2}},
       SourceEncoding::kGb18030},
      // A file that does not parse, for another reason than its encoding.
      {"SyntaxError", R"({"03": 1,})", "", {{FindingKind::kParseError, kLeft, 1, 10}}},
      {"NumberOverflow", R"({"03": 1e999})", "", {{FindingKind::kNumberOverflow, kLeft, 1, 8}}},
  };
}

std::vector<Expected> repairsOf(const pcbnames::RepairPlan& plan) {
  std::vector<Expected> got;
  for (const pcbnames::Finding& repair : plan.repairs) {
    got.push_back({repair.kind, repair.fixed(), repair.placed ? repair.at.line : 0,
                   repair.placed ? repair.at.column : 0});
  }
  return got;
}

class RepairCaseTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairCaseTest, GivesExactlyTheRepairedBytes) {
  const RepairCase& c = GetParam();
  const pcbnames::RepairPlan plan = pcbnames::planRepairs(c.before, c.named);
  EXPECT_EQ(repairsOf(plan), c.repairs);
  EXPECT_EQ(plan.changed, !c.after.empty());
  EXPECT_EQ(plan.repaired, c.after);
  EXPECT_TRUE(plan.unheld.empty()) << plan.unheld.front().message;
  for (const pcbnames::Finding& repair : plan.repairs) {
    EXPECT_FALSE(repair.message.empty());
  }
}

// Check finds none of the kinds repaired in the repaired file, and exactly
// as many of each kind left as were left.
TEST_P(RepairCaseTest, CheckFindsNothingThatWasRepaired) {
  const RepairCase& c = GetParam();
  const pcbnames::RepairPlan plan = pcbnames::planRepairs(c.before, c.named);
  if (!plan.changed) return;
  std::multiset<FindingKind> left;
  for (const pcbnames::Finding& repair : plan.repairs) {
    if (!repair.fixed()) left.insert(repair.kind);
  }
  std::multiset<FindingKind> found;
  for (const auto& finding : pcbnames::findingsOf(pcbnames::analyse(c.after))) {
    if (pcbnames::isFixKind(finding.kind)) found.insert(finding.kind);
  }
  EXPECT_EQ(found, left);
}

INSTANTIATE_TEST_SUITE_P(Files, RepairCaseTest, ::testing::ValuesIn(repairCases()),
                         [](const ::testing::TestParamInfo<RepairCase>& info) {
                           return std::string(info.param.name);
                         });

// On every trap of check's table, the repairs hold: what check finds in the
// repaired file of the kinds fix repairs is what fix left, and a file that
// read as JSON still does.
TEST(RepairTraps, EveryRepairOfEveryTrapHolds) {
  for (const trap_cases::TrapCase& trap : trap_cases::trapCases()) {
    SCOPED_TRACE(trap.name);
    const pcbnames::RepairPlan plan = pcbnames::planRepairs(trap.content, std::nullopt);
    EXPECT_TRUE(plan.unheld.empty());
    if (plan.changed && !plan.before.failure) {
      EXPECT_FALSE(plan.after.failure.has_value());
    }
  }
}

// A repair made or left names its member as check does: the key, also
// where the key is left because its entry would make the lookup throw.
TEST(RepairMembers, EveryKeyRepairNamesItsKey) {
  const pcbnames::RepairPlan plan = pcbnames::planRepairs(
      R"({"03": {"cn": 7, "en": "x"}, "04": {"cn": "y", "en": [1]}, "+5": 1, "06": 2, "+6": 3})",
      std::nullopt);
  std::vector<std::string> members;
  for (const pcbnames::Finding& repair : plan.repairs)
    members.push_back(repair.member.value_or(""));
  EXPECT_EQ(members, (std::vector<std::string>{"03", "04", "+5", "06", "+6"}));
}

// fix spells a key or a member name in its messages as check does, every
// character beyond printable ASCII escaped: "en " and "ｃｎ" are the same
// text in both.
TEST(RepairMembers, KeysAndMembersAreSpelledAsCheckSpellsThem) {
  const std::string file =
      "{\"2\": {\"ｃｎ\": \"a\"}, \"3\": {\"en \": \"b\"}, \"\xC2\xA0"
      "4\": 1}";
  const pcbnames::RepairPlan plan = pcbnames::planRepairs(file, std::nullopt);
  const std::vector<pcbnames::Finding> found = pcbnames::findingsOf(plan.before);
  const std::string spellings[] = {R"("\uFF43\uFF4E")", R"("en ")", R"("\u00A04")"};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    const auto spells = [&spelling](const pcbnames::Finding& f) {
      return f.message.find(spelling) != std::string::npos;
    };
    EXPECT_EQ(std::count_if(plan.repairs.begin(), plan.repairs.end(), spells), 1);
    EXPECT_EQ(std::count_if(found.begin(), found.end(), spells), 1);
  }
}

// The reading again after the repairs is what stops a repair that would not
// hold: a UTF-16 file, certain by its mark, whose text is three NULs and a
// brace, which check then takes for UTF-32 without a mark.
TEST(RepairTraps, ARepairThatWouldNotHoldIsCaught) {
  const pcbnames::RepairPlan plan =
      pcbnames::planRepairs(std::string("\xFE\xFF\0\0\0\0\0\0\0{", 10), std::nullopt);
  ASSERT_TRUE(plan.changed);
  ASSERT_EQ(plan.unheld.size(), 1u);
  EXPECT_EQ(plan.unheld.front().kind, FindingKind::kFileEncoding);
}

}  // namespace
