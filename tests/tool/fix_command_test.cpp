// pcbnames fix end to end: what it prints and how it exits, what it writes
// and where (never over the file it repairs but with --in-place, never a
// device), the permissions and the backup of a file replaced in place, and
// what it refuses.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "replacement_folder.h"
#include "run_shell.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::CommandRun;
using testing_support::runShell;

CommandRun runPcbnames(const std::string& arguments) {
  return runShell(std::string("LC_ALL=C ") + PCBNAMES_PATH + " 2>&1 " + arguments);
}

const std::string kTraps =
    "{\n"
    "  \"1\": {\"cn\": \"短路\", \"en\": \"Short\"},\n"
    "  \"03\": {\"cn\": \"缺件\", \"en\": \"Missing\"},\n"
    "  \"4\": {\"cn\": \"偏移\", \"en\": \"Shift\"},\n"
    "  \"4\": {\"cn\": \"偏移\", \"en\": \"Offset\"},\n"
    "  \"6\": {\"CN\": \"桥接\", \"en\": \"Bridge\"}\n"
    "}\n";
const std::string kRepaired =
    "{\n"
    "  \"1\": {\"cn\": \"短路\", \"en\": \"Short\"},\n"
    "  \"3\": {\"cn\": \"缺件\", \"en\": \"Missing\"},\n"
    "  \"4\": {\"cn\": \"偏移\", \"en\": \"Offset\"},\n"
    "  \"6\": {\"cn\": \"桥接\", \"en\": \"Bridge\"}\n"
    "}\n";
const std::string kSound = R"({"1": {"cn": "短路", "en": "Short"}})";

class FixCommandTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.path(name); }
  std::string write(const std::string& name, const std::string& bytes) const {
    return folder_.write(name, bytes);
  }
  std::string read(const std::string& name) const { return folder_.read(name); }
  std::vector<std::string> names() const { return folder_.names(); }

  replacement_folder::Folder folder_;
};

// Each repair on its line with its place and kind, the answers that change
// as diff prints them, and what became of the file; without -o or
// --in-place, and with --dry-run, nothing is written.
TEST_F(FixCommandTest, ShowsEachRepairAndTheAnswersThatChange) {
  const std::string file = write("defects.json", kTraps);
  const std::string repairs =
      file + ":3:3: fixed: key \"03\" -> \"3\" [key-leading-zeros]\n" + file +
      ":4:3: fixed: removed the entry of code 4 that the later one at 5:3 replaces "
      "[key-repeated]\n" +
      file + ":6:9: fixed: member \"CN\" of code 6 -> \"cn\" [member-look-alike]\n" +
      "3\tadded\tUnkonwn\t未配置缺陷名\tMissing\t缺件\n"
      "6\tfully-named\tBridge\t未配置缺陷名\tBridge\t桥接\n";
  const std::string out = path("out.json");
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"fix " + file,
       repairs + file + " -> " + file + ": 2 codes differ (1 added, 1 fully-named)\n" + file +
           ": 3 repairs, 0 left; nothing written (-o OUT or --in-place writes it)\n"},
      {"fix --dry-run -o " + out + " " + file,
       repairs + file + " -> " + out + ": 2 codes differ (1 added, 1 fully-named)\n" + file +
           ": 3 repairs, 0 left; dry run, " + out + " not written\n"},
      {"fix --dry-run --in-place " + file,
       repairs + file + " -> " + file + ": 2 codes differ (1 added, 1 fully-named)\n" + file +
           ": 3 repairs, 0 left; dry run, " + file + " not written\n"},
  };
  for (const auto& [arguments, printed] : runs) {
    const CommandRun run = runPcbnames(arguments);
    EXPECT_EQ(run.output, printed) << arguments;
    EXPECT_EQ(run.exitCode, 0) << arguments;
    EXPECT_EQ(names(), std::vector<std::string>{"defects.json"}) << arguments;
    EXPECT_EQ(read("defects.json"), kTraps);
  }

  const CommandRun written = runPcbnames("fix -o " + out + " " + file);
  EXPECT_EQ(written.exitCode, 0);
  EXPECT_NE(written.output.find(": 3 repairs, 0 left; written to " + out + "\n"), std::string::npos)
      << written.output;
  EXPECT_EQ(read("out.json"), kRepaired);
  EXPECT_EQ(read("defects.json"), kTraps);
  // The repaired file as check sees it: nothing of what was repaired.
  const CommandRun check = runPcbnames("check " + out);
  EXPECT_EQ(check.output, out + ": 0 errors, 0 warnings; 4 codes, 4 complete\n");
}

// The answers compared are those of every code of either file: a code that
// a repaired key gives is added, code 0 among them, and a code that neither
// file names is never shown, 0 neither, whose answer fix reads besides.
TEST_F(FixCommandTest, ComparesTheCodesOfEitherFile) {
  struct Case {
    const char* name;
    std::string file;
    std::string changes;  // the lines of the answers that change
  };
  const std::string unnamed = "Unkonwn\t未配置缺陷名\t";
  const std::vector<Case> cases = {
      {"code 0 made by a key", R"({" 0": {"cn": "零", "en": "Zero"}})",
       "0\tadded\t" + unnamed + "Zero\t零\n"},
      {"code 0 kept beside a key repaired",
       R"({"0": {"cn": "零", "en": "Zero"}, "+5": {"cn": "五", "en": "Five"}})",
       "5\tadded\t" + unnamed + "Five\t五\n"},
      {"no code 0", R"({"-03": {"cn": "三", "en": "Three"}, "4": {"CN": "四", "en": "Four"}})",
       "-3\tadded\t" + unnamed + "Three\t三\n4\tfully-named\tFour\t未配置缺陷名\tFour\t四\n"},
      {"a repeat removed changes no answer",
       R"({"7": {"cn": "七", "en": "Seven"}, "7": {"cn": "柒", "en": "Seven"}})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun run = runPcbnames("fix " + write("defects.json", c.file));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string changes;
    std::size_t start = 0;
    for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string line = run.output.substr(start, end + 1 - start);
      if (line.find('\t') != std::string::npos) changes += line;
    }
    EXPECT_EQ(changes, c.changes) << run.output;
  }
}

// What is left is reported with its kind, the repairs that hold are still
// written, and the exit status says that something was left.
TEST_F(FixCommandTest, WhatIsLeftExitsOneAndTheRestIsWritten) {
  const std::string file = write("defects.json", R"({"03": {"en": "a"}, "+3": {"en": "b"},)"
                                                 R"( "4": {"en": "c"}, "4": {"en": "d"}})");
  const CommandRun run = runPcbnames("fix -o " + path("out.json") + " " + file);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(file + ":1:2: left: key \"03\": another key would become \"3\" too "
                                   "[key-leading-zeros]\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(file + ":1:21: left: key \"+3\": another key would become \"3\" too "
                                   "[key-plus-sign]\n"),
            std::string::npos)
      << run.output;
  // Left: the two keys, and the "cn" missing from the entry of code 4,
  // which fix does not repair.
  EXPECT_NE(run.output.find(": 1 repair, 3 left; written to "), std::string::npos) << run.output;
  EXPECT_EQ(read("out.json"), R"({"03": {"en": "a"}, "+3": {"en": "b"}, "4": {"en": "d"}})");

  // Left alone, nothing to write: exit 1, no file.
  const std::string conflict = write("conflict.json", R"({"03": 1, "3": 2})");
  const CommandRun left = runPcbnames("fix -o " + path("none.json") + " " + conflict);
  EXPECT_EQ(left.exitCode, 1);
  // The key, and the entry of code 3 that is not an object.
  EXPECT_NE(left.output.find(": 0 repairs, 2 left; nothing written\n"), std::string::npos)
      << left.output;
  EXPECT_FALSE(std::filesystem::exists(path("none.json")));
}

// Nothing to repair: nothing written, not even OUT or a backup, and exit 0.
TEST_F(FixCommandTest, NothingToRepairWritesNothing) {
  const std::string file = write("defects.json", kSound);
  for (const std::string& options :
       {std::string(), "-o " + path("out.json"), std::string("--in-place")}) {
    const CommandRun run = runPcbnames("fix " + options + " " + file);
    EXPECT_EQ(run.exitCode, 0) << options;
    EXPECT_EQ(run.output, file + ": nothing to repair\n") << options;
    EXPECT_EQ(names(), std::vector<std::string>{"defects.json"}) << options;
  }
  const nlohmann::json report = nlohmann::json::parse(runPcbnames("fix --json " + file).output);
  EXPECT_TRUE(report["diff"].is_null());
  EXPECT_TRUE(report["repairs"].empty());
  EXPECT_FALSE(report["written"]);
}

// --in-place keeps the file's mode, and the original as its backup: a second
// name of the same file. A backup name already taken is not overwritten.
TEST_F(FixCommandTest, InPlaceKeepsTheModeAndTheOriginalAsTheBackup) {
  const std::string file = write("defects.json", kTraps);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const CommandRun run = runPcbnames("fix --in-place " + file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(": 3 repairs, 0 left; " + file + " replaced, the original kept as " +
                            file + ".bak\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(read("defects.json"), kRepaired);
  EXPECT_EQ(read("defects.json.bak"), kTraps);
  struct stat after {
  }, backup{};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  ASSERT_EQ(::stat((file + ".bak").c_str(), &backup), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(backup.st_ino, before.st_ino);
  EXPECT_EQ(names(), (std::vector<std::string>{"defects.json", "defects.json.bak"}));

  // Again with the backup name taken: refused, and both files as they were.
  write("defects.json", kTraps);
  write("defects.json.bak", "an earlier backup");
  const CommandRun taken = runPcbnames("fix --in-place " + file);
  EXPECT_EQ(taken.exitCode, 2);
  EXPECT_NE(taken.output.find("pcbnames: cannot replace " + file + ": its backup name " + file +
                              ".bak is taken"),
            std::string::npos)
      << taken.output;
  EXPECT_NE(taken.output.find("; it is as it was\n"), std::string::npos) << taken.output;
  EXPECT_EQ(read("defects.json"), kTraps);
  EXPECT_EQ(read("defects.json.bak"), "an earlier backup");

  const CommandRun suffix = runPcbnames("fix --in-place --backup .orig " + file);
  EXPECT_EQ(suffix.exitCode, 0) << suffix.output;
  EXPECT_EQ(read("defects.json"), kRepaired);
  EXPECT_EQ(read("defects.json.orig"), kTraps);
}

// What fix refuses, before it reads or writes anything: OUT that names the
// file itself (by its name or another), -o with --in-place, a backup without
// --in-place or with an empty suffix, an encoding it does not convert, and a
// file to replace (OUT, or the file in place) that is a folder, a pipe or a
// symbolic link, which would be replaced itself (as /dev/stdout would be). A
// file it cannot open is reported as check reports it.
TEST_F(FixCommandTest, RefusesWhatItCannotDoSafely) {
  const std::string file = write("defects.json", kTraps);
  ASSERT_EQ(::link(file.c_str(), path("other-name.json").c_str()), 0);
  std::filesystem::create_directory(path("folder"));
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  write("target.json", kTraps);
  std::filesystem::create_symlink("target.json", path("link.json"));
  const std::vector<std::string> present = {"defects.json",    "folder", "link.json",
                                            "other-name.json", "pipe",   "target.json"};
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"-o " + file + " " + file, "is the file being repaired; --in-place replaces it"},
      {"-o " + path(".") + "/defects.json " + file, "is the file being repaired"},
      {"-o " + path("other-name.json") + " " + file, "is the file being repaired"},
      {"-o " + path("folder") + " " + file, "folder is not a regular file"},
      {"-o " + path("pipe") + " " + file, "pipe is not a regular file"},
      {"-o " + path("link.json") + " " + file,
       "link.json is a symbolic link: fix would replace "
       "the link, not the file it names"},
      {"--in-place " + path("link.json"), "link.json is a symbolic link"},
      {"--in-place " + path("pipe"), "pipe is not a regular file"},
      {"-o " + path("out.json") + " --in-place " + file, "--output excludes --in-place"},
      {"--backup .old " + file, "--backup needs --in-place"},
      {"-o - " + file, "--output - would take standard output"},
      {"--in-place --backup '' " + file, "the backup's suffix is empty"},
      {"--from-encoding latin-1 " + file, "\"latin-1\" is no encoding that fix converts"},
  };
  for (const auto& [arguments, message] : refused) {
    const CommandRun run = runPcbnames("fix " + arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.output.find(message), std::string::npos) << arguments << ": " << run.output;
    EXPECT_EQ(run.output.find("fixed:"), std::string::npos) << arguments << ": " << run.output;
    EXPECT_EQ(read("defects.json"), kTraps) << arguments;
    EXPECT_EQ(read("target.json"), kTraps) << arguments;
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.json"))) << arguments;
    EXPECT_EQ(names(), present) << arguments;
  }
  for (const std::string& missing : {path("missing.json"), path("folder")}) {
    const CommandRun fix = runPcbnames("fix " + missing);
    EXPECT_EQ(fix.exitCode, 2) << missing;
    EXPECT_EQ(fix.output, runPcbnames("check " + missing).output) << missing;
  }
}

#ifdef PCBNAMES_LIMITS_ADDRESS_SPACE
// fix holds the whole file to re-encode it; a file that never ends, or is
// larger than memory, is one it cannot read, said in its words, not a crash.
TEST_F(FixCommandTest, AFileLargerThanMemoryIsNotRead) {
  const std::vector<std::pair<std::string, std::string>> operandsAndFile = {
      {"/dev/zero", "/dev/zero"},
      {"-o " + path("out.json") + " /dev/zero", "/dev/zero"},
      {"- </dev/zero", "-"}};
  for (const auto& [operands, file] : operandsAndFile) {
    const CommandRun run = runShell("ulimit -v 1000000; LC_ALL=C " + std::string(PCBNAMES_PATH) +
                                    " fix " + operands + " 2>&1");
    EXPECT_EQ(run.exitCode, 2) << operands;
    EXPECT_EQ(run.output, "pcbnames: cannot read " + file + ": Cannot allocate memory\n")
        << operands;
  }
  EXPECT_EQ(names(), std::vector<std::string>{});
}
#endif

// A file that cannot be written says which step failed and why, and leaves
// what was there.
TEST_F(FixCommandTest, AFileNotWrittenSaysWhatFailed) {
  const std::string file = write("defects.json", kTraps);
  const std::string out = path("missing/out.json");
  const CommandRun run = runPcbnames("fix -o " + out + " " + file);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("pcbnames: cannot write " + out +
                            ": creating a temporary file beside it failed: No such file or "
                            "directory; nothing was written\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(": 3 repairs, 0 left; " + out + " not written\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(names(), std::vector<std::string>{"defects.json"});
}

// A repair that check, reading the repaired bytes again, would not take for
// one is an internal error: nothing is written, nothing printed but why.
TEST_F(FixCommandTest, ARepairThatWouldNotHoldIsNotWritten) {
  const std::string file = write("defects.json", std::string("\xFE\xFF\0\0\0\0\0\0\0{", 10));
  const CommandRun run = runPcbnames("fix -o " + path("out.json") + " " + file);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "pcbnames: internal error: a repair of " + file +
                            " would not hold, as check still finds: " + file +
                            ": note: the file is UTF-32 big-endian, without a byte-order mark; "
                            "save it as UTF-8 [file-encoding]; nothing was written\n");
  EXPECT_EQ(names(), std::vector<std::string>{"defects.json"});
}

// A pipe is read to its end and repaired as a file of its bytes, named by a
// path or as - for standard input.
TEST_F(FixCommandTest, APipeIsRepairedAsAFileOfItsBytes) {
  const std::string file = write("defects.json", kTraps);
  for (const char* input : {"/dev/stdin", "-"}) {
    const CommandRun run = runShell("cat " + file + " | " + PCBNAMES_PATH + " fix -o " +
                                    path("out.json") + " " + input);
    EXPECT_EQ(run.exitCode, 0) << input << ": " << run.output;
    EXPECT_EQ(read("out.json"), kRepaired) << input;
    std::filesystem::remove(path("out.json"));
  }
}

// --json: the repairs and what was left, each as check's findings are, the
// answers that change as diff --json gives them, and where the file went.
TEST_F(FixCommandTest, JsonGivesTheRepairsTheAnswersAndTheFile) {
  const std::string file = write("defects.json", kTraps);
  const std::string out = path("out.json");
  const CommandRun run = runPcbnames("fix --json -o " + out + " " + file);
  EXPECT_EQ(run.exitCode, 0);
  const nlohmann::json report = nlohmann::json::parse(run.output);
  EXPECT_EQ(report["file"], file);
  EXPECT_EQ(report["output"], out);
  EXPECT_EQ(report["written"], true);
  EXPECT_EQ(report["dry_run"], false);
  EXPECT_FALSE(report.contains("backup"));
  EXPECT_TRUE(report["left"].empty());
  ASSERT_EQ(report["repairs"].size(), 3u);
  const nlohmann::json& key = report["repairs"][0];
  EXPECT_EQ(key["kind"], "key-leading-zeros");
  EXPECT_EQ(key["line"], 3);
  EXPECT_EQ(key["column"], 3);
  EXPECT_EQ(key["code"], 3);
  EXPECT_EQ(key["member"], "03");
  EXPECT_EQ(key["from"], "03");
  EXPECT_EQ(key["to"], "3");
  EXPECT_EQ(key["message"], "key \"03\" -> \"3\"");
  EXPECT_EQ(report["repairs"][1]["kind"], "key-repeated");
  EXPECT_FALSE(report["repairs"][1].contains("to"));
  EXPECT_EQ(report["repairs"][2]["to"], "cn");
  const nlohmann::json& diff = report["diff"];
  EXPECT_EQ(diff["old_file"], file);
  EXPECT_EQ(diff["new_file"], out);
  ASSERT_EQ(diff["changes"].size(), 2u);
  EXPECT_EQ(diff["changes"][0]["category"], "added");
  EXPECT_EQ(diff["changes"][0]["new"]["english"], "Missing");
  EXPECT_EQ(diff["counts"]["fully-named"], 1);
  // Its text is dump()'s, members in the order of their names.
  EXPECT_EQ(run.output, report.dump(2) + "\n");
}

}  // namespace
#endif
