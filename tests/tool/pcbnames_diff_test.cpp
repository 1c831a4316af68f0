// pcbnames diff: on pairs of files that cover every kind of change and the
// edits that change no answer, the command reports exactly the codes whose
// answers of the library differ, with the library's own answers; and so does
// fix, for the answers that its repairs change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "outcome.h"
#include "pcbtrans.h"
#include "reading/analysis.h"
#include "run_shell.h"
#include "test_support.h"

#ifndef _WIN32
namespace {

using testing_support::Outcome;
using testing_support::Thrown;

using testing_support::CommandRun;
using testing_support::runShell;

CommandRun runPcbnames(const std::string& arguments) {
  return runShell(std::string("LC_ALL=C ") + PCBNAMES_PATH + " " + arguments);
}

struct DiffCase {
  const char* name;
  std::string before;
  std::string after;
  // The category of each code that must be reported; none for a pair whose
  // answers are all the same, and for a file that throws.
  std::map<std::int32_t, std::string> categories;
  // The sides whose file throws on every lookup, where that is reported.
  std::vector<std::string> throwingFiles;
};

void PrintTo(const DiffCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kSound =
    R"({"1": {"cn": "短路", "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})";

std::string withSound(const std::string& members) {
  return R"({"1": {"cn": "短路", "en": "Short"}, "2": {"cn": "开路", "en": "Open"}, )" + members +
         "}";
}

std::vector<DiffCase> diffCases() {
  return {
      // Edits that change no answer.
      {"Same", kSound, kSound, {}, {}},
      {"MemberOrder",
       kSound,
       R"({"2": {"en": "Open", "cn": "开路"}, "1": {"en": "Short", "cn": "短路"}})",
       {},
       {}},
      {"WhiteSpace",
       kSound,
       "{\n  \"1\" : {\"cn\":\"短路\",\"en\":\"Short\"},\r\n\t\"2\": {\"cn\": \"开路\", \"en\": "
       "\"Open\"}\n}\n",
       {},
       {}},
      {"SchemaAndExtraMembers",
       kSound,
       R"({"$schema": "defect-names.schema.json", "note": 1, "03": {"cn": "x"},)"
       R"( "1": {"cn": "短路", "colour": "red", "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       {},
       {}},
      {"ShadowedRepeatStaysShadowed",
       withSound(R"("1": {"cn": "短路", "en": "Short"})"),
       R"({"1": {"cn": "旧", "en": "Old"}, "2": {"cn": "开路", "en": "Open"},)"
       R"( "1": {"cn": "短路", "en": "Short"}})",
       {},
       {}},
      {"TrailingContentAfterTheValue", kSound, kSound + "\n{\"1\": 5}", {}, {}},
      {"BothThrowAlike", "{\"1\": ", "{\"1\": ", {}, {}},
      // Changes of one code each.
      {"Added", kSound, withSound(R"("3": {"cn": "偏移", "en": "Offset"})"), {{3, "added"}}, {}},
      {"Removed",
       withSound(R"("3": {"cn": "偏移", "en": "Offset"})"),
       kSound,
       {{3, "removed"}},
       {}},
      {"RenamedEnglish",
       kSound,
       R"({"1": {"cn": "短路", "en": "Short circuit"}, "2": {"cn": "开路", "en": "Open"}})",
       {{1, "renamed-english"}},
       {}},
      {"RenamedChinese",
       kSound,
       R"({"1": {"cn": "短接", "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       {{1, "renamed-chinese"}},
       {}},
      {"RenamedBoth",
       kSound,
       R"({"1": {"cn": "桥接", "en": "Bridge"}, "2": {"cn": "开路", "en": "Open"}})",
       {{1, "renamed-both"}},
       {}},
      // "cn" renamed "CN": the Chinese name falls back.
      {"NowPartlyNamed",
       kSound,
       R"({"1": {"CN": "短路", "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       {{1, "partly-named"}},
       {}},
      {"NowFullyNamed",
       R"({"1": {"en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       kSound,
       {{1, "fully-named"}},
       {}},
      {"PartlyNamedFromNothing",
       kSound,
       withSound(R"("3": {"en": "Offset"})"),
       {{3, "partly-named"}},
       {}},
      // A partly named entry whose one name changes is renamed, not partly
      // named anew.
      {"PartlyNamedRenamed",
       R"({"1": {"en": "A"}, "2": {"cn": "甲"}})",
       R"({"1": {"en": "B"}, "2": {"cn": "乙"}})",
       {{1, "renamed-english"}, {2, "renamed-chinese"}},
       {}},
      {"EntryNoLongerAnObject", kSound, withSound(R"("2": "Open")"), {{2, "removed"}}, {}},
      // A repeated key whose later occurrence now wins.
      {"RepeatNowWins",
       withSound(R"("1": {"cn": "短路", "en": "Short"})"),
       withSound(R"("1": {"cn": "短路", "en": "Short circuit"})"),
       {{1, "renamed-english"}},
       {}},
      {"RootNoLongerAnObject", kSound, "[1, 2]", {{1, "removed"}, {2, "removed"}}, {}},
      // A code that throws on its own, either way, or otherwise.
      {"CodeNowThrows",
       kSound,
       R"({"1": {"cn": 7, "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       {{1, "throws"}},
       {}},
      {"CodeNoLongerThrows",
       R"({"1": {"cn": "短路", "en": null}, "2": {"cn": "开路", "en": "Open"}})",
       kSound,
       {{1, "throws"}},
       {}},
      {"CodeThrowsOtherwise",
       R"({"1": {"cn": 7, "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       R"({"1": {"cn": [7], "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       {{1, "throws"}},
       {}},
      {"CodeThrowsAlike",
       R"({"1": {"cn": 7, "en": "Short"}, "2": {"cn": "开路", "en": "Open"}})",
       R"({"2": {"cn": "开路", "en": "Open"}, "1": {"en": "Short", "cn": 8}})",
       {},
       {}},
      // A file that throws on every lookup: one line for it.
      {"TrailingCommaThrows",
       kSound,
       R"({"1": {"cn": "短路", "en": "Short"}, "2": {"cn": "开路", "en": "Open"},})",
       {},
       {"new"}},
      {"NoLongerThrows", R"({"1": {"cn": "短路", "en": "Short"},)", kSound, {}, {"old"}},
      {"NumberOverflowThrows",
       kSound,
       withSound(R"("3": {"cn": "x", "size": 1e999})"),
       {},
       {"new"}},
      {"BothThrowOtherwise", "{\"1\": ", "{\"1\": ]", {}, {"old", "new"}},
      {"BothThrowAtAnotherPlace", "{\"1\": ", "\n{\"1\": ", {}, {"old", "new"}},
      {"EmptyFile", kSound, "", {}, {"new"}},
  };
}

Outcome libraryAnswer(const std::string& path, std::int32_t code) {
  Outcome outcome = testing_support::capture(
      [&](std::string& english, std::string& chinese) {
        return transDefectEnumToString(path.c_str(), testing_support::defect(code), english,
                                       chinese);
      },
      "", "");
  if (outcome.thrown != Thrown::kNothing) {
    outcome.english.clear();
    outcome.chinese.clear();
  }
  return outcome;
}

const char* kindName(Thrown thrown) {
  switch (thrown) {
    case Thrown::kParseError:
      return "parse_error";
    case Thrown::kOutOfRange:
      return "out_of_range";
    case Thrown::kTypeError:
      return "type_error";
    case Thrown::kNothing:
    case Thrown::kReadFailure:
      break;
  }
  return "";
}

// The command's answer for one side, as the library gives it.
void expectAnswer(const nlohmann::json& reported, const Outcome& library,
                  const std::string& label) {
  if (library.thrown != Thrown::kNothing) {
    ASSERT_TRUE(reported.contains("exception")) << label << reported.dump();
    EXPECT_EQ(reported["exception"]["kind"], kindName(library.thrown)) << label;
    EXPECT_EQ(reported["exception"]["id"], library.id) << label;
    EXPECT_EQ(reported["exception"]["message"], library.what) << label;
    EXPECT_FALSE(reported.contains("english")) << label;
    return;
  }
  EXPECT_EQ(reported["english"], library.english) << label;
  EXPECT_EQ(reported["chinese"], library.chinese) << label;
  EXPECT_EQ(reported["naming"] == "named", library.result) << label;
}

bool throwsOnEveryLookup(const Outcome& outcome) {
  return outcome.thrown == Thrown::kParseError || outcome.thrown == Thrown::kOutOfRange;
}

// What a report of diff --json (or the diff of fix --json) gives, checked
// against two calls of the library per code on the files before and after:
// every code reported differs, with the library's answers, and every code of
// codes that differs is reported. Gives the category of each code reported
// and the sides reported as throwing on every lookup.
struct Reported {
  std::map<std::int32_t, std::string> categories;
  std::vector<std::string> throwingSides;
};

Reported expectTheLibrarysAnswers(const nlohmann::json& report, const std::string& before,
                                  const std::string& after, const std::set<std::int32_t>& codes) {
  Reported reported;
  const Outcome oldFile = libraryAnswer(before, 0);
  const Outcome newFile = libraryAnswer(after, 0);
  std::map<std::int32_t, std::pair<Outcome, Outcome>> differing;
  if (!throwsOnEveryLookup(oldFile) && !throwsOnEveryLookup(newFile)) {
    for (const std::int32_t code : codes) {
      const Outcome was = libraryAnswer(before, code);
      const Outcome is = libraryAnswer(after, code);
      if (!(was == is)) differing.emplace(code, std::make_pair(was, is));
    }
  }
  for (const auto& change : report["changes"]) {
    const std::int32_t code = change["code"];
    reported.categories[code] = change["category"];
    const auto found = differing.find(code);
    EXPECT_NE(found, differing.end()) << "code " << code << " reported, answers equal";
    if (found == differing.end()) continue;
    expectAnswer(change["old"], found->second.first, "old, code " + std::to_string(code));
    expectAnswer(change["new"], found->second.second, "new, code " + std::to_string(code));
  }
  EXPECT_EQ(reported.categories.size(), differing.size()) << report.dump();

  for (const auto& file : report["files"]) {
    reported.throwingSides.push_back(file["side"]);
    const Outcome& library = file["side"] == "old" ? oldFile : newFile;
    EXPECT_EQ(file["exception"]["message"], library.what);
    EXPECT_EQ(file["exception"]["kind"], kindName(library.thrown));
    EXPECT_EQ(file["file"], file["side"] == "old" ? before : after);
  }
  std::vector<std::string> throwing;
  if (!(oldFile == newFile)) {
    if (throwsOnEveryLookup(oldFile)) throwing.emplace_back("old");
    if (throwsOnEveryLookup(newFile)) throwing.emplace_back("new");
  }
  EXPECT_EQ(reported.throwingSides, throwing) << report.dump();
  return reported;
}

// Every code named by either file.
std::set<std::int32_t> codesOf(const std::string& before, const std::string& after) {
  std::set<std::int32_t> codes;
  for (const std::string* bytes : {&before, &after}) {
    for (const auto& item : pcbnames::analyse(*bytes).entries) codes.insert(item.first);
  }
  return codes;
}

class DiffCaseTest : public ::testing::TestWithParam<DiffCase> {
 protected:
  testing_support::ScratchDir dir_;
};

// Every code of either file, and codes neither names, compared by two calls
// of the library.
TEST_P(DiffCaseTest, ReportsExactlyTheCodesWhoseLibraryAnswersDiffer) {
  const DiffCase& c = GetParam();
  const std::string before = dir_.write("old.json", c.before);
  const std::string after = dir_.write("new.json", c.after);
  const std::vector<std::int32_t> asked = {0, -1, 4, 2147483647};
  std::set<std::int32_t> codes = codesOf(c.before, c.after);
  codes.insert(asked.begin(), asked.end());
  std::string options;
  for (const std::int32_t code : asked) options += " --code " + std::to_string(code);

  const CommandRun run = runPcbnames("diff --json" + options + " " + before + " " + after);
  const Reported reported =
      expectTheLibrarysAnswers(nlohmann::json::parse(run.output), before, after, codes);
  EXPECT_EQ(reported.categories, c.categories) << run.output;
  EXPECT_EQ(reported.throwingSides, c.throwingFiles) << run.output;
  const bool differs = !reported.categories.empty() || !reported.throwingSides.empty();
  EXPECT_EQ(run.exitCode, differs ? 1 : 0) << run.output;
}

// The text form: one line per reported code or throwing file, tab-separated,
// then the summary; the same output and exit status from a pipe on either
// side, named /dev/stdin.
TEST_P(DiffCaseTest, TextLinesAndPipesOnEitherSide) {
  const DiffCase& c = GetParam();
  const std::string before = dir_.write("old.json", c.before);
  const std::string after = dir_.write("new.json", c.after);
  const CommandRun fromFiles = runPcbnames("diff " + before + " " + after);
  std::size_t lines = 0;
  for (const char byte : fromFiles.output) lines += byte == '\n' ? 1 : 0;
  EXPECT_EQ(lines, c.categories.size() + c.throwingFiles.size() + 1) << fromFiles.output;
  for (const auto& [code, category] : c.categories) {
    EXPECT_NE(fromFiles.output.find(std::to_string(code) + "\t" + category + "\t"),
              std::string::npos)
        << fromFiles.output;
  }

  const auto renamed = [](std::string text, const std::string& path) {
    for (std::size_t at = 0; (at = text.find(path, at)) != std::string::npos;) {
      text.replace(at, path.size(), "/dev/stdin");
    }
    return text;
  };
  const CommandRun oldPiped =
      runShell("cat " + before + " | LC_ALL=C " + PCBNAMES_PATH + " diff /dev/stdin " + after);
  EXPECT_EQ(oldPiped.output, renamed(fromFiles.output, before));
  EXPECT_EQ(oldPiped.exitCode, fromFiles.exitCode);
  const CommandRun newPiped =
      runShell("cat " + after + " | LC_ALL=C " + PCBNAMES_PATH + " diff " + before + " /dev/stdin");
  EXPECT_EQ(newPiped.output, renamed(fromFiles.output, after));
  EXPECT_EQ(newPiped.exitCode, fromFiles.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Pairs, DiffCaseTest, ::testing::ValuesIn(diffCases()),
                         [](const testing::TestParamInfo<DiffCase>& info) {
                           return std::string(info.param.name);
                         });

// fix shows the answers that its repairs change as diff shows them, from
// the library's own lookups: on every fixture and every file of the pairs
// above, what it reports is what two calls of the library give on the file
// and on the file it wrote.
TEST(FixCommand, TheAnswersShownAreTheLibrarysOnBothFiles) {
  std::vector<std::string> files;
  for (const auto& fixture : std::filesystem::directory_iterator(PCBNAMES_FIXTURES)) {
    files.push_back(testing_support::readBytes(fixture.path().string()));
  }
  for (const DiffCase& c : diffCases()) {
    files.push_back(c.before);
    files.push_back(c.after);
  }
  files.push_back("\xFF\xFE{\0\"\0\x30\0\x33\0\"\0:\0{\0\"\0C\0N\0\"\0:\0\"\0x\0\"\0}\0}\0");
  std::size_t repaired = 0;
  for (const std::string& bytes : files) {
    testing_support::ScratchDir dir;
    const std::string before = dir.write("old.json", bytes);
    const std::string after = (dir.path() / "new.json").string();
    const CommandRun run = runPcbnames("fix --json -o " + after + " " + before);
    const nlohmann::json report = nlohmann::json::parse(run.output);
    if (!report["written"]) continue;
    ++repaired;
    SCOPED_TRACE(bytes);
    expectTheLibrarysAnswers(report["diff"], before, after,
                             codesOf(bytes, testing_support::readBytes(after)));
  }
  EXPECT_GE(repaired, 10u);
}

// A file that cannot be opened is trouble, on either side, in check's words;
// nothing goes to standard output.
TEST(DiffCommand, AFileThatCannotBeOpenedIsTrouble) {
  testing_support::ScratchDir dir;
  const std::string sound = dir.write("sound.json", kSound);
  const std::string folder = dir.path().string();
  const std::string missing = folder + "/missing.json";
  for (const auto& [arguments, path] : {std::make_pair(sound + " " + missing, missing),
                                        std::make_pair(missing + " " + sound, missing),
                                        std::make_pair(sound + " " + folder, folder)}) {
    const CommandRun diff = runPcbnames("diff " + arguments + " 2>&1");
    const CommandRun check = runPcbnames("check " + path + " 2>&1");
    EXPECT_EQ(diff.exitCode, 2) << arguments;
    EXPECT_EQ(diff.output, check.output) << arguments;
    EXPECT_EQ(runPcbnames("diff " + arguments + " 2>/dev/null").output, "") << arguments;
  }
}

// A code that is not a 32-bit integer is a usage error, before any file is
// read.
TEST(DiffCommand, ACodeThatIsNotAnIntegerIsAUsageError) {
  const CommandRun run = runPcbnames("diff --code 2147483648 missing.json missing.json 2>&1");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("\"2147483648\" is not a 32-bit integer"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("cannot open"), std::string::npos) << run.output;
}

// --explain puts check's finding under the code it changes, with its side
// and place, and no finding that only mentions the code in a key's text.
TEST(DiffCommand, ExplainNamesTheFindingBehindAChange) {
  testing_support::ScratchDir dir;
  const std::string before = dir.write("old.json", kSound);
  const std::string after = dir.write("new.json",
                                      "{\"1\": {\"cn\": \"短路\", \"en\": \"Short\"},\n  \"1\": "
                                      "{\"en\": \"Short\"},\n  \"code 1x\": {}}");
  const CommandRun run = runPcbnames("diff --explain " + before + " " + after);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("1\tpartly-named\tShort\t短路\tShort\t未配置缺陷名\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\tNEW 2:3: warning: key \"1\" repeats; this entry replaces the "
                            "earlier one [key-repeated]\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\tNEW 2:8: warning: the entry of code 1 has no \"cn\""),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("\tOLD "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("code 1x"), std::string::npos) << run.output;
}

// Names with control characters are shown as list shows them.
TEST(DiffCommand, NamesAreEscapedAsListShowsThem) {
  testing_support::ScratchDir dir;
  const std::string before = dir.write("old.json", kSound);
  const std::string after = dir.write("new.json", R"({"1": {"cn": "短路", "en": "Sh\tort\n"}})");
  const CommandRun run = runPcbnames("diff " + before + " " + after);
  const CommandRun list = runPcbnames("list " + after);
  EXPECT_NE(run.output.find("1\trenamed-english\tShort\t短路\tSh\\tort\\n\t短路\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(list.output.find("Sh\\tort\\n"), std::string::npos) << list.output;
}

// Names that differ only in what a screen does not show are shown with their
// difference escaped, and a line under them says so; in JSON the change
// names their languages. A difference that shows gets neither.
TEST(DiffCommand, NamesThatLookAlikeShowTheirDifference) {
  const std::string note = "\tthe English names differ only in what a screen does not show\n";
  const std::string sound = R"({"cn": "短路", "en": "Short"})";
  const std::string spaced = R"({"cn": "短路", "en": "Short circuit"})";
  const struct {
    const char* label;
    std::string oldEntry;
    std::string newEntry;
    std::string lines;
    std::vector<std::string> unseen;
  } cases[] = {
      {"no-break space at the end",
       sound,
       R"({"cn": "短路", "en": "Short\u00a0"})",
       "1\trenamed-english\tShort\t短路\tShort\\u00A0\t短路\n" + note,
       {"english"}},
      {"space at the end",
       sound,
       R"({"cn": "短路", "en": "Short "})",
       "1\trenamed-english\tShort\t短路\tShort\\u0020\t短路\n" + note,
       {"english"}},
      {"decomposed accent",
       R"({"cn": "短路", "en": "Shorté"})",
       R"({"cn": "短路", "en": "Shorte\u0301"})",
       "1\trenamed-english\tShort\\u00E9\t短路\tShorte\\u0301\t短路\n" + note,
       {"english"}},
      {"zero-width space",
       sound,
       R"({"cn": "短路", "en": "Sho\u200brt"})",
       "1\trenamed-english\tShort\t短路\tSho\\u200Brt\t短路\n" + note,
       {"english"}},
      {"no-break space inside",
       spaced,
       R"({"cn": "短路", "en": "Short\u00a0circuit"})",
       "1\trenamed-english\tShort\\u0020circuit\t短路\tShort\\u00A0circuit\t短路\n" + note,
       {"english"}},
      {"white space in both",
       sound,
       R"({"cn": "短路\u3000", "en": "Short "})",
       "1\trenamed-both\tShort\t短路\tShort\\u0020\t短路\\u3000\n"
       "\tthe English and the Chinese names differ only in what a screen does not show\n",
       {"english", "chinese"}},
      {"a visible rename beside",
       sound,
       R"({"cn": "短路 ", "en": "Short circuit"})",
       "1\trenamed-both\tShort\t短路\tShort circuit\t短路\\u0020\n"
       "\tthe Chinese names differ only in what a screen does not show\n",
       {"chinese"}},
      // A name that shows nothing, however many invisible characters it
      // holds, looks like another that shows nothing.
      {"only invisible characters",
       R"({"cn": "短路", "en": "\u200b"})",
       R"({"cn": "短路", "en": "\u200b\u200b"})",
       "1\trenamed-english\t\\u200B\t短路\t\\u200B\\u200B\t短路\n" + note,
       {"english"}},
      {"empty and invisible",
       R"({"cn": "短路", "en": ""})",
       R"({"cn": "短路", "en": "\u200b"})",
       "1\trenamed-english\t\t短路\t\\u200B\t短路\n" + note,
       {"english"}},
      {"a lone mark shows",
       R"({"cn": "短路", "en": ""})",
       R"({"cn": "短路", "en": "\u0301"})",
       "1\trenamed-english\t\t短路\t\\u0301\t短路\n",
       {}},
      {"two spaces for one",
       spaced,
       R"({"cn": "短路", "en": "Short  circuit"})",
       "1\trenamed-english\tShort circuit\t短路\tShort  circuit\t短路\n",
       {}},
  };
  testing_support::ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string before = dir.write("old.json", "{\"1\": " + c.oldEntry + "}");
    const std::string after = dir.write("new.json", "{\"1\": " + c.newEntry + "}");
    const CommandRun run = runPcbnames("diff " + before + " " + after);
    EXPECT_EQ(run.output.substr(0, run.output.find(before + " -> ")), c.lines);
    const auto report =
        nlohmann::json::parse(runPcbnames("diff --json " + before + " " + after).output);
    ASSERT_EQ(report["changes"].size(), 1u);
    const nlohmann::json& change = report["changes"][0];
    EXPECT_EQ(change.contains("unseen_difference"), !c.unseen.empty());
    if (!c.unseen.empty()) {
      EXPECT_EQ(change["unseen_difference"], c.unseen);
    }
  }
}

}  // namespace
#endif
