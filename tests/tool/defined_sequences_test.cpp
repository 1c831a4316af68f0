// Invisible characters inside a sequence that Unicode defines are no trap:
// emoji sequences well-formed by the grammar of UTS #51, variation sequences
// (standardized, ideographic, Mongolian) and joiners where a script gives
// them a role stay silent, an invisible character anywhere else is still
// named; every emoji sequence of Unicode's own test files and every pair of
// StandardizedVariants.txt is defined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "defined_sequences.h"
#include "findings/checker.h"
#include "reading/analysis.h"
#include "run_shell.h"
#include "test_support.h"
#include "text/screen_traps.h"
#include "text/utf8.h"

namespace {

using pcbnames::unicode::definedSequenceEnd;
using pcbnames::unicode::isPartOfDefinedSequence;

bool isInvisibleTrap(char32_t c) {
  return pcbnames::screenTrapOf(c) == pcbnames::ScreenTrap::kInvisible;
}

std::string utf8(std::u32string_view points) {
  std::string out;
  for (const char32_t c : points) pcbnames::appendUtf8(out, c);
  return out;
}

std::string hex(std::u32string_view points) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  for (const char32_t c : points) out << "U+" << static_cast<unsigned>(c) << ' ';
  return out.str();
}

// One invisible character in a text, and whether a sequence that Unicode
// defines holds it.
struct SequenceCase {
  const char* name;
  std::u32string text;
  std::size_t at;
  bool defined;
};

// Each kind of sequence once well-formed and once not; the joiner contexts
// each once met and once missed.
std::vector<SequenceCase> sequenceCases() {
  return {
      // Presentation sequences: a selector after an emoji character (© and ❤
      // have text presentation by default; 😀 needs no selector, but the
      // grammar allows one), never after a letter or alone.
      {"EmojiPresentationAfterCopyright", U"\u00A9\uFE0F", 1, true},
      {"EmojiPresentationAfterHeart", U"\u2764\uFE0F", 1, true},
      {"TextPresentationAfterHeart", U"\u2764\uFE0E", 1, true},
      {"EmojiPresentationAfterEmojiPresentation", U"\U0001F600\uFE0F", 1, true},
      {"SelectorAfterLatinLetter", U"Offset\uFE0F", 6, false},
      {"TextSelectorAfterLatinLetter", U"a\uFE0E", 1, false},
      {"SelectorAtTheStart", U"\uFE0Fx", 0, false},
      {"SelectorAfterSelector", U"\u2764\uFE0F\uFE0F", 2, false},
      // Keycap sequences: [0-9#*] are emoji characters.
      {"KeycapOne", U"1\uFE0F\u20E3", 1, true},
      {"KeycapNumberSign", U"#\uFE0F\u20E3", 1, true},
      {"KeycapOfALetter", U"a\uFE0F\u20E3", 1, false},
      // Modifier sequences inside a ZWJ sequence: the element before the
      // joiner ends in the modifier. A modifier is an emoji character of its
      // own, so it makes an element even without its base.
      {"TechnicianWithSkinTone", U"\U0001F9D1\U0001F3FD\u200D\U0001F527", 2, true},
      {"SkinToneAloneBeforeJoiner", U"\U0001F3FD\u200D\U0001F527", 1, true},
      {"SkinToneSequenceThenNothing", U"\U0001F9D1\U0001F3FD\u200D", 2, false},
      {"SkinToneSequenceThenLetter", U"\U0001F9D1\U0001F3FD\u200Dx", 2, false},
      // ZWJ sequences: elements of emoji characters and presentation
      // sequences, of any length.
      {"FamilyFirstJoiner", U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1, true},
      {"FamilyLastJoiner", U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 5, true},
      {"RainbowFlagAfterPresentationSequence", U"\U0001F3F3\uFE0F\u200D\U0001F308", 2, true},
      {"RainbowFlagSelector", U"\U0001F3F3\uFE0F\u200D\U0001F308", 1, true},
      {"JoinerAfterSelectorOfLetter", U"a\uFE0F\u200D\U0001F308", 2, false},
      {"JoinerBetweenLatinLetters", U"Sho\u200Drt", 3, false},
      {"JoinerAtTheStart", U"\u200D\U0001F308", 0, false},
      {"DoubleJoiner", U"\U0001F468\u200D\u200D\U0001F469", 1, false},
      {"JoinerAfterTagSequence",
       U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F\u200D\U0001F525", 7,
       false},
      // Tag sequences: a tag base, one or more tag characters, the cancel tag.
      {"EnglandFirstTag", U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
       1, true},
      {"EnglandCancelTag",
       U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", 6, true},
      {"TagsAfterPresentationSequence", U"\u2764\uFE0F\U000E0078\U000E007F", 2, true},
      {"TagsAfterModifierSequence", U"\U0001F44B\U0001F3FD\U000E0078\U000E007F", 2, true},
      {"TagsWithoutCancelTag", U"\U0001F3F4\U000E0067\U000E0062", 1, false},
      {"CancelTagWithoutTags", U"\U0001F3F4\U000E007F", 1, false},
      {"TagsAfterLatinLetter", U"a\U000E0067\U000E007F", 1, false},
      {"DanglingTag", U"\u65D7\U000E0067", 1, false},
      {"LanguageTagIsNoTagSpec", U"\U0001F3F4\U000E0001\U000E007F", 1, false},
      // A1: ZWNJ between a left- or dual-joining and a right- or
      // dual-joining letter, with transparent marks between.
      {"PersianMikhaham", U"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", 2, true},
      {"PersianWithMarksAround", U"\u0628\u064E\u200C\u0651\u0647", 2, true},
      {"AfterRightJoiningAlef", U"\u0627\u200C\u0628", 1, false},
      {"BeforeNothing", U"\u0628\u200C", 1, false},
      {"NonJoinerBetweenLatinLetters", U"a\u200Cb", 1, false},
      // A2: ZWNJ after a letter and its virama, before a letter.
      {"DevanagariExplicitVirama", U"\u0915\u094D\u200C\u0937", 2, true},
      {"DevanagariNuktaBeforeVirama", U"\u0915\u093C\u094D\u200C\u0937", 3, true},
      {"NonJoinerWithoutVirama", U"\u0915\u200C\u0937", 1, false},
      {"NonJoinerAfterViramaAtTheEnd", U"\u0915\u094D\u200C", 2, false},
      {"NonJoinerAfterViramaWithoutLetter", U"\u094D\u200C\u0937", 1, false},
      // B: ZWJ after a letter and its virama, not before a dependent vowel.
      {"MarathiEyelashRa", U"\u0930\u094D\u200D\u092F", 2, true},
      {"EyelashRaAtTheEnd", U"\u0930\u094D\u200D", 2, true},
      {"MalayalamChillu", U"\u0D28\u0D4D\u200D", 2, true},
      {"JoinerWithoutVirama", U"\u0930\u200D\u092F", 1, false},
      {"JoinerBeforeDependentVowel", U"\u0930\u094D\u200D\u093F", 2, false},
      {"JoinerAfterSpacingMarkThenVirama", U"\u0915\u093E\u094D\u200D", 3, false},
      // Post-base form: ZWJ after a letter, before its virama and a letter.
      {"BengaliYaPhalaAfterRa", U"\u09B0\u200D\u09CD\u09AF", 1, true},
      {"JoinerBeforeViramaWithoutLetterAfter", U"\u09B0\u200D\u09CD", 1, false},
      {"JoinerBeforeViramaAtTheStart", U"\u200D\u09CD\u09AF", 0, false},
      // Cursive joining: ZWJ next to a letter that joins towards it asks for
      // its joining form; beside letters that join nothing it does nothing.
      {"UrduAbbreviationAfterHehGoal", U"\u06C1\u200D", 1, true},
      {"JoinerBeforeDualJoiningBeh", U"\u200D\u0628", 0, true},
      {"JoinerAfterBehWithMark", U"\u0628\u064E\u200D \u0627", 2, true},
      {"JoinerAfterRightJoiningAlef", U"\u0627\u200D \u0627", 1, false},
      {"JoinerBeforeHamza", U"x\u200D\u0621", 1, false},
      // Variation sequences: a selector right after the base that Unicode's
      // data give it.
      {"MathematicalIntersectionWithSerifs", U"\u2229\uFE00", 1, true},
      {"MyanmarDottedKa", U"\u1000\uFE00", 1, true},
      {"CjkCompatibilityVariant", U"\u5177\uFE00", 1, true},
      {"DigitZeroShortDiagonalStroke", U"0\uFE00", 1, true},
      {"SelectorOfNoSequenceOfIntersection", U"\u2229\uFE01", 1, false},
      {"SelectorOfNoSequenceOfDigitOne", U"1\uFE00", 1, false},
      {"StandardizedSelectorNotRightAfterItsBase", U"\u2229x\uFE00", 2, false},
      {"IdeographicVariationSequence", U"\u845B\U000E0100", 1, true},
      {"IdeographicSelectorAfterLastOfItsRange", U"\u8FBB\U000E01EF", 1, true},
      {"IdeographicSelectorAfterLatinLetter", U"a\U000E0100", 1, false},
      {"IdeographicSelectorAfterKatakana", U"\u30A2\U000E0100", 1, false},
      {"IdeographicSelectorAtTheStart", U"\U000E0100\u845B", 0, false},
      {"MongolianSecondFormOfA", U"\u1820\u180B", 1, true},
      {"MongolianFourthVariationSelector", U"\u182D\u180F", 1, true},
      {"MongolianSelectorAfterLatinLetter", U"a\u180B", 1, false},
      {"MongolianSelectorAfterMongolianDigit", U"\u1811\u180B", 1, false},
      // Other invisible characters belong to no sequence.
      {"ZeroWidthSpace", U"\U0001F468\u200B\U0001F469", 1, false},
      {"SoftHyphen", U"\u0645\u00AD\u0628", 1, false},
      {"IllFormedByteBefore", std::u32string{0x1100C3, 0x200D, 0x1F308}, 1, false},
  };
}

void PrintTo(const SequenceCase& c, std::ostream* out) {
  *out << c.name;
}

class DefinedSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(DefinedSequenceTest, HoldsTheInvisibleCharacterOrNot) {
  const SequenceCase& c = GetParam();
  ASSERT_TRUE(isInvisibleTrap(c.text.at(c.at))) << hex(c.text);
  EXPECT_EQ(isPartOfDefinedSequence(c.text, c.at), c.defined) << hex(c.text);
  const bool silent = pcbnames::screenTrapIn(utf8(c.text)) == pcbnames::ScreenTrap::kNone;
  if (c.defined) {
    EXPECT_TRUE(silent) << hex(c.text);
  } else {
    EXPECT_FALSE(silent) << hex(c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, DefinedSequenceTest, ::testing::ValuesIn(sequenceCases()),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                           return std::string(info.param.name);
                         });

// A tag sequence is taken whole from its first tag character on, so that a
// caller steps over it at once; every other sequence one character at a time.
TEST(DefinedSequenceEnd, StepsOverATagSequenceWhole) {
  const std::u32string england =
      U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007Fx";
  EXPECT_EQ(definedSequenceEnd(england, 1), 7u);
  EXPECT_EQ(definedSequenceEnd(england, 4), 7u);
  EXPECT_EQ(definedSequenceEnd(england, 6), 7u);
  EXPECT_EQ(definedSequenceEnd(england, 0), 0u);
  EXPECT_EQ(definedSequenceEnd(england, 7), 7u);
  EXPECT_EQ(definedSequenceEnd(england, 8), 8u);
  EXPECT_EQ(definedSequenceEnd(U"\u2764\uFE0F\u200D\U0001F525", 1), 2u);
  EXPECT_EQ(definedSequenceEnd(U"\u2764\uFE0F\u200D\U0001F525", 2), 3u);
  EXPECT_EQ(definedSequenceEnd(U"", 0), 0u);
}

// However many tag characters a tag sequence holds, it is one sequence.
TEST(DefinedSequenceEnd, LongTagRunIsOneSequence) {
  std::u32string flag = U"\U0001F3F4";
  flag.append(5000, U'\U000E0061');
  flag += U'\U000E007F';
  EXPECT_EQ(definedSequenceEnd(flag, 1), flag.size());
  EXPECT_EQ(pcbnames::screenTrapIn(utf8(flag)), pcbnames::ScreenTrap::kNone);
  flag.pop_back();
  EXPECT_EQ(pcbnames::screenTrapIn(utf8(flag)), pcbnames::ScreenTrap::kInvisible);
}

// The false alarms and the traps of a technician's file, as check reports
// them: each false alarm silent, each trap named.
struct NameCase {
  const char* name;
  const char* text;  // a JSON string's content
  bool trap;
};

TEST(DefinedSequenceCheck, FalseAlarmsStaySilentAndTrapsAreNamed) {
  const NameCase cases[] = {
      {"heart", "Heart \u2764\uFE0F", false},
      {"copyright", "Copyright \u00A9\uFE0F", false},
      {"family", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", false},
      {"technician", "\U0001F9D1\u200D\U0001F527", false},
      {"technician with skin tone", "\U0001F9D1\U0001F3FD\u200D\U0001F527", false},
      {"rainbow flag", "\U0001F3F3\uFE0F\u200D\U0001F308", false},
      {"England", "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", false},
      {"keycap", "1\uFE0F\u20E3", false},
      {"Persian", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", false},
      {"Marathi eyelash-ra", "\u0930\u094D\u200D", false},
      {"Bengali ya-phala after ra", "\u09B0\u200D\u09CD\u09AF\u09BE\u09AC", false},
      {"Urdu abbreviation", "\u06C1\u200D", false},
      {"ideographic variation sequence", "\u845B\U000E0100\u98FE", false},
      {"Mongolian free variation selector", "\u1828\u180B\u1820", false},
      {"mathematical variant", "A \u2229\uFE00 B", false},
      {"Myanmar variant", "\u1000\uFE00", false},
      {"selector after a symbol without that sequence", "A \u2229\uFE01 B", true},
      {"ideographic selector after a Latin letter", "Pad\U000E0100", true},
      {"joiner in Latin", "Sho\u200Drt", true},
      {"non-joiner in Latin", "a\u200Cb", true},
      {"selector after a letter", "Offset\uFE0F", true},
      {"dangling tag", "\u65D7\U000E0067", true},
      {"a trap beside a sequence", "\u2764\uFE0F\u200B", true},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string config =
        std::string("{\"1\": {\"cn\": \"短路\", \"en\": \"") + c.text + "\"}}";
    const auto findings = pcbnames::findingsOf(pcbnames::analyse(config));
    if (!c.trap) {
      EXPECT_TRUE(findings.empty());
      continue;
    }
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, pcbnames::FindingKind::kNameInvisibleCharacter);
    EXPECT_EQ(findings[0].code, 1);
    EXPECT_EQ(findings[0].member, "en");
  }
}

// The lines of pcbnames check on the fixture, with the fixture's path as
// given; only where the test runs the tool through a shell, as on Windows
// it does not.
#ifndef _WIN32
std::string expectedCheckOfFixture(const std::string& path) {
  const auto warning = [&path](const char* place, const char* rest) {
    return path + ":" + place + ": warning: " + rest +
           "; screens hide it, and with it a difference [name-invisible-character]\n";
  };
  return warning("11:32", "\"en\" of code 20 holds an invisible character, \"Sho\\u200Drt\"") +
         warning("12:32", "\"en\" of code 21 holds an invisible character, \"a\\u200Cb\"") +
         warning("13:32", "\"en\" of code 22 holds an invisible character, \"Offset\\uFE0F\"") +
         warning("14:16",
                 "\"cn\" of code 23 holds an invisible character, "
                 "\"\u65D7\\uDB40\\uDC67\\uDB40\\uDC62\"") +
         path + ": 0 errors, 4 warnings; 13 codes, 13 complete\n";
}
#endif

TEST(DefinedSequenceCheck, FixtureNamesOnlyItsTraps) {
  const std::string bytes = testing_support::readBytes(PCBNAMES_DEFINED_SEQUENCES_FIXTURE);
  const auto findings = pcbnames::findingsOf(pcbnames::analyse(bytes));
  ASSERT_EQ(findings.size(), 4u);
  const unsigned lines[] = {11, 12, 13, 14};
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].at.line, lines[i]);
    EXPECT_EQ(findings[i].kind, pcbnames::FindingKind::kNameInvisibleCharacter);
  }
#ifndef _WIN32
  const std::string path = PCBNAMES_DEFINED_SEQUENCES_FIXTURE;
  const testing_support::CommandRun run =
      testing_support::runShell(std::string("LC_ALL=C ") + PCBNAMES_PATH + " check " + path);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, expectedCheckOfFixture(path));
#endif
}

// Names spelled as their scripts spell them (joiners that Persian, Marathi,
// Malayalam and Sinhala need, composed accents, emoji sequences) in some fifty
// scripts and languages: a change of the character properties or of the
// normalisation that the checks read shows here as a false alarm.
TEST(CorrectlySpelledNames, NoFindingInAnyOfManyScripts) {
  const std::string bytes = testing_support::readBytes(PCBNAMES_MANY_SCRIPTS_FIXTURE);
  const pcbnames::Analysis analysis = pcbnames::analyse(bytes);
  ASSERT_FALSE(analysis.failure);
  for (const auto& finding : pcbnames::findingsOf(analysis)) {
    ADD_FAILURE() << "code " << finding.code.value_or(-1) << ": " << finding.message;
  }
}

// The code points of each data line of a file of Unicode's emoji data whose
// status field is one of statuses: "1F468 200D 1F469 ; status # comment".
std::vector<std::u32string> sequencesOf(const std::string& path,
                                        const std::vector<std::string>& statuses) {
  std::vector<std::u32string> sequences;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    std::istringstream fields(line.substr(semicolon + 1));
    std::string status;
    fields >> status;
    bool wanted = false;
    for (const auto& s : statuses) wanted = wanted || s == status;
    if (!wanted) continue;
    std::istringstream points(line.substr(0, semicolon));
    std::u32string sequence;
    for (std::string point; points >> point;) {
      sequence += static_cast<char32_t>(std::stoul(point, nullptr, 16));
    }
    sequences.push_back(sequence);
  }
  return sequences;
}

// The sequences of an emoji data file of the installed Unicode Character
// Database; the calling test is skipped where the file is absent, or fails
// where the environment sets PCBTRANS_REQUIRE_CORPUS.
void readEmojiData(const char* name, const std::vector<std::string>& statuses,
                   std::vector<std::u32string>& sequences) {
  const std::string path = std::string(PCBNAMES_UNICODE_DATA_DIR) + "/emoji/" + name;
  if (!std::ifstream(path)) {
    if (std::getenv("PCBTRANS_REQUIRE_CORPUS") != nullptr) ADD_FAILURE() << "no " << path;
    GTEST_SKIP() << path << " not found: install Debian's unicode-data";
  }
  sequences = sequencesOf(path, statuses);
  ASSERT_FALSE(sequences.empty()) << "no sequence read from " << path;
}

// Every invisible character of every sequence is defined, and check finds
// no trap in the sequence; once what comes before the first invisible
// character is a Latin letter, that character is a trap.
void expectEveryInvisibleDefined(const std::vector<std::u32string>& sequences) {
  std::size_t invisibles = 0;
  for (const std::u32string& sequence : sequences) {
    std::size_t first = sequence.size();
    for (std::size_t at = 0; at < sequence.size(); ++at) {
      if (!isInvisibleTrap(sequence[at])) continue;
      first = std::min(first, at);
      ++invisibles;
      EXPECT_TRUE(isPartOfDefinedSequence(sequence, at)) << hex(sequence) << "at " << at;
    }
    EXPECT_EQ(pcbnames::screenTrapIn(utf8(sequence)), pcbnames::ScreenTrap::kNone) << hex(sequence);
    if (first == sequence.size()) continue;
    const std::u32string afterLetter = U"a" + sequence.substr(first);
    EXPECT_FALSE(isPartOfDefinedSequence(afterLetter, 1)) << hex(afterLetter);
  }
  EXPECT_GT(invisibles, 0u);
}

TEST(EmojiData, EveryQualifiedAndComponentSequenceOfTheEmojiTestIsDefined) {
  std::vector<std::u32string> sequences;
  readEmojiData("emoji-test.txt", {"fully-qualified", "minimally-qualified", "component"},
                sequences);
  if (IsSkipped() || HasFatalFailure()) return;
  expectEveryInvisibleDefined(sequences);
}

TEST(EmojiData, EveryZwjSequenceIsDefined) {
  std::vector<std::u32string> sequences;
  readEmojiData("emoji-zwj-sequences.txt", {"RGI_Emoji_ZWJ_Sequence"}, sequences);
  if (IsSkipped() || HasFatalFailure()) return;
  expectEveryInvisibleDefined(sequences);
}

// Every pair of the installed StandardizedVariants.txt, the file that the
// build embeds: its selector is defined after its base and silent in check,
// and a trap after a Latin letter.
TEST(StandardizedVariants, EverySequenceOfTheFileIsDefined) {
  const std::string path = std::string(PCBNAMES_UNICODE_DATA_DIR) + "/StandardizedVariants.txt";
  std::ifstream file(path);
  if (!file) {
    if (std::getenv("PCBTRANS_REQUIRE_CORPUS") != nullptr) ADD_FAILURE() << "no " << path;
    GTEST_SKIP() << path << " not found: install Debian's unicode-data";
  }
  std::size_t pairs = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream points(line.substr(0, line.find(';')));
    std::string base;
    std::string selector;
    points >> base >> selector;
    const std::u32string sequence = {static_cast<char32_t>(std::stoul(base, nullptr, 16)),
                                     static_cast<char32_t>(std::stoul(selector, nullptr, 16))};
    ++pairs;
    EXPECT_TRUE(isPartOfDefinedSequence(sequence, 1)) << hex(sequence);
    // A base that is a vowel sign (Myanmar's U+1031) stands after its letter.
    const std::u32string name = pcbnames::isMark(sequence[0]) ? U"\u1000" + sequence : sequence;
    EXPECT_EQ(pcbnames::screenTrapIn(utf8(name)), pcbnames::ScreenTrap::kNone) << hex(name);
    EXPECT_FALSE(isPartOfDefinedSequence(U"a" + sequence.substr(1), 1)) << hex(sequence);
  }
  EXPECT_GT(pairs, 0u);
}

}  // namespace
