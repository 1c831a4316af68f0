// pcbnames end to end: the commands run as a user runs them, with their
// output, exit codes and JSON output.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "findings/checker.h"
#include "pcbtrans.h"
#include "reading/analysis.h"
#include "run_shell.h"
#include "test_support.h"
#include "text/utf8.h"
#include "thread_locale.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
using testing_support::CommandRun;
using testing_support::runShell;

// Runs the tool in the C locale unless environment says otherwise; arguments
// and redirections are the shell's.
CommandRun runPcbnames(const std::string& arguments, const std::string& environment = "LC_ALL=C") {
  return runShell(environment + " " + PCBNAMES_PATH + " 2>&1 " + arguments);
}

class PcbnamesCommandTest : public ::testing::Test {
 protected:
  std::string write(const std::string& bytes) { return dir_.write("defects.json", bytes); }
  testing_support::ScratchDir dir_;
};

TEST_F(PcbnamesCommandTest, StatusExitCodes) {
  const CommandRun found = runPcbnames("status -16 0 4");
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.output,
            "-16\tOfflineDataInvalid\t离线数据集无效\n0\tInitial\t初始状态\n"
            "4\tWindowEmpty\t相机内没有检测窗口\n");
  const CommandRun fellBack = runPcbnames("status 1 5");
  EXPECT_EQ(fellBack.exitCode, 1);
  EXPECT_NE(fellBack.output.find("5\tUnkonwn\t未知状态码"), std::string::npos);
  for (const char* bad : {"status 4294967296", "status 3 x", "status 1.5", "status"}) {
    const CommandRun usage = runPcbnames(bad);
    EXPECT_EQ(usage.exitCode, 2) << bad;
    EXPECT_EQ(usage.output.find("Initial"), std::string::npos) << bad;
  }
  EXPECT_NE(runPcbnames("status 3 x").output.find("\"x\" is not a 32-bit integer"),
            std::string::npos);
}

// One rule for every code argument: an optional sign, any leading zeros, and
// a value within 32 bits, however many digits spell it.
TEST_F(PcbnamesCommandTest, CodeArgumentsFollowOneRule) {
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"03", "3"},
      {"0000000000003", "3"},
      {"+3", "3"},
      {"-0", "0"},
      {"-0004", "-4"},
      {"-2147483648", "-2147483648"},
      {"000000000002147483647", "2147483647"}};
  for (const auto& [argument, code] : accepted) {
    const CommandRun run = runPcbnames("status -- " + argument);
    EXPECT_EQ(run.output.substr(0, code.size() + 1), code + "\t") << argument << ": " << run.output;
  }
  for (const char* rejected :
       {"2147483648", "-2147483649", "99999999999", "1e3", "0x10", "--3", "+-3", "' 3'", "''"}) {
    const CommandRun run = runPcbnames(std::string("status -- ") + rejected);
    EXPECT_EQ(run.exitCode, 2) << rejected;
    EXPECT_NE(run.output.find("is not a 32-bit integer"), std::string::npos)
        << rejected << ": " << run.output;
  }
}

TEST_F(PcbnamesCommandTest, UnknownCommandIsNamed) {
  const CommandRun run = runPcbnames("frobnicate 3");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("unknown command \"frobnicate\"; the commands are status, defect, "
                            "check, list, diff, fix and edit"),
            std::string::npos)
      << run.output;
}

TEST_F(PcbnamesCommandTest, DefectExitCodes) {
  const std::string path = write(R"({"1": {"cn": "短路", "en": "Short"}, "2": {"en": "Open"}})");
  const CommandRun found = runPcbnames("defect " + path + " 1");
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.output, "1\tShort\t短路\n");
  EXPECT_EQ(runPcbnames("defect " + path + " 1 2").exitCode, 1);

  const CommandRun missing = runPcbnames("defect " + path + ".missing 1");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot open " + path + ".missing: No such file or directory"),
            std::string::npos)
      << missing.output;
}

// A code that throws is reported, and the codes after it are still answered;
// the exit code is the worst outcome.
TEST_F(PcbnamesCommandTest, DefectAnswersEveryCode) {
  const std::string path = write(
      R"({"1": {"cn": 7, "en": "Short"}, "2": {"en": "Open"}, "3": {"cn": "偏", "en": "Off"}})");
  const CommandRun run = runPcbnames("defect " + path + " 2 1 3 2>/dev/null");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "2\tOpen\t未配置缺陷名\n3\tOff\t偏\n");
  const CommandRun messages = runPcbnames("defect " + path + " 1 3");
  EXPECT_NE(messages.output.find(
                "code 1: [json.exception.type_error.302] type must be string, but is number"),
            std::string::npos);
  // Named 0, fallen back 1, thrown 2: the worst stands, whatever comes after.
  const std::vector<std::pair<std::string, int>> worst = {
      {"3", 0}, {"3 2", 1}, {"2 3", 1}, {"1 2", 2}, {"1 3", 2}, {"2 1", 2}, {"3 1 2 3", 2}};
  for (const auto& [codes, exitCode] : worst) {
    EXPECT_EQ(runPcbnames("defect " + path + " " + codes + " 2>/dev/null").exitCode, exitCode)
        << codes;
  }
}

// A pipe is read once, and every code is answered from its bytes as from a
// regular file of the same bytes: names, fallbacks and exceptions alike.
TEST_F(PcbnamesCommandTest, DefectAnswersEveryCodeFromAPipe) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"sound", R"({"1": {"cn": "短路", "en": "Short"}, "2": {"en": "Open"}} {)"},
      {"throwing", R"({"1": {"cn": 7, "en": "Short"}, "3": {"cn": "偏", "en": "Off"}})"},
      {"unfinished", R"({"1": {"cn": "短路", "en": "Short"}, "2": )"},
      {"empty", ""}};
  for (const auto& fixture : std::filesystem::directory_iterator(PCBNAMES_FIXTURES)) {
    files.emplace_back(fixture.path().filename().string(),
                       testing_support::readBytes(fixture.path().string()));
  }
  const std::string codes = " 1 2 3 1 -1 0 4 5 2147483647";
  for (const auto& [name, bytes] : files) {
    const std::string path = write(bytes);
    const CommandRun fromFile = runPcbnames("defect " + path + codes);
    const CommandRun redirected = runPcbnames("defect /dev/stdin" + codes + " <" + path);
    std::string expected = fromFile.output;
    for (std::size_t at = 0; (at = expected.find(path, at)) != std::string::npos;) {
      expected.replace(at, path.size(), "/dev/stdin");
    }
    const CommandRun piped = runShell("cat " + path + " | LC_ALL=C " + PCBNAMES_PATH +
                                      " defect /dev/stdin" + codes + " 2>&1");
    EXPECT_EQ(piped.output, expected) << name;
    EXPECT_EQ(piped.exitCode, fromFile.exitCode) << name;
    EXPECT_EQ(redirected.output, expected) << name;
  }
}

// "-" is standard input for every file operand, after "--" too, as for POSIX
// tools; a file named "-" is reached as "./-". Standard input is read once,
// so a second "-" is a usage error; defect leaves no log entry for it, as no
// lookup opens it.
TEST_F(PcbnamesCommandTest, DashIsStandardInputForEveryFileOperand) {
  const std::string in = "cd '" + dir_.path().string() + "' && LC_ALL=C " + PCBNAMES_PATH + " ";
  dir_.write("old.json", R"({"1": {"cn": "短路", "en": "Short"}})");
  dir_.write("new.json", R"({"1": {"cn": "短路", "en": "Short circuit"}})");
  dir_.write("-", R"({"2": {"cn": "开路", "en": "Open"}})");
  const struct {
    std::string command;
    std::string output;
    int exitCode;
  } runs[] = {
      {"defect - 1 2 <old.json", "1\tShort\t短路\n2\tUnkonwn\t未配置缺陷名\n", 1},
      {"check - <old.json", "-: 0 errors, 0 warnings; 1 code, 1 complete\n", 0},
      {"check -- - <old.json", "-: 0 errors, 0 warnings; 1 code, 1 complete\n", 0},
      {"list old.json - <new.json",
       "old.json:1\tShort\t短路\tcomplete\n-:1\tShort circuit\t短路\tcomplete\n", 0},
      {"diff - new.json <old.json",
       "1\trenamed-english\tShort\t短路\tShort circuit\t短路\n"
       "- -> new.json: 1 code differs (1 renamed-english)\n",
       1},
      {"diff old.json - <new.json",
       "1\trenamed-english\tShort\t短路\tShort circuit\t短路\n"
       "old.json -> -: 1 code differs (1 renamed-english)\n",
       1},
      {"list ./- <old.json", "2\tOpen\t开路\tcomplete\n", 0},
      {"fix - <old.json", "-: nothing to repair\n", 0},
      {"fix --in-place - <old.json 2>&1",
       "pcbnames: fix: --in-place cannot replace standard input; -o OUT writes the repaired file\n"
       "pcbnames: usage: pcbnames fix [--backup SUFFIX] [--dry-run] [--from-encoding NAME] "
       "[--in-place] [--json] [--output OUT] [--] CONFIG\n"
       "pcbnames: see pcbnames fix --help\n",
       2},
      {"check - - <old.json 2>&1",
       "pcbnames: check: standard input, -, can be read only once\n"
       "pcbnames: usage: pcbnames check [--json] [--strict] [--] CONFIG...\n"
       "pcbnames: see pcbnames check --help\n",
       2},
      {"diff - - <old.json 2>&1",
       "pcbnames: diff: standard input, -, can be read only once\n"
       "pcbnames: usage: pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW\n"
       "pcbnames: see pcbnames diff --help\n",
       2},
  };
  for (const auto& run : runs) {
    const CommandRun result = runShell(in + run.command);
    EXPECT_EQ(result.output, run.output) << run.command;
    EXPECT_EQ(result.exitCode, run.exitCode) << run.command;
  }
  const auto json = nlohmann::json::parse(runShell(in + "check --json - <old.json").output);
  EXPECT_EQ(json["file"], "-");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / testing_support::kDiagnosticLog));
}

// A command line that a command does not take is named in the tool's own
// words, with the command's usage line and the way to its help.
TEST_F(PcbnamesCommandTest, UsageErrorsAreInTheToolsOwnWords) {
  const struct {
    const char* arguments;
    const char* fault;
    const char* usage;
  } cases[] = {
      {"", "a command is needed: status, defect, check, list, diff, fix or edit",
       "pcbnames COMMAND [OPTION]... [--] OPERAND..."},
      {"-x", "unknown option \"-x\"; a file name or code that starts with - goes after --",
       "pcbnames COMMAND [OPTION]... [--] OPERAND..."},
      {"status", "status: missing CODE", "pcbnames status [--] CODE..."},
      {"status --", "status: missing CODE", "pcbnames status [--] CODE..."},
      {"status 3 x", "status: CODE: \"x\" is not a 32-bit integer", "pcbnames status [--] CODE..."},
      {"defect", "defect: missing CONFIG and CODE", "pcbnames defect [--] CONFIG CODE..."},
      {"defect f.json", "defect: missing CODE", "pcbnames defect [--] CONFIG CODE..."},
      {"check", "check: missing CONFIG", "pcbnames check [--json] [--strict] [--] CONFIG..."},
      {"check --json=x f.json", "check: --json takes no value",
       "pcbnames check [--json] [--strict] [--] CONFIG..."},
      // Not even a truth value, which CLI11 would take.
      {"check --json=no f.json", "check: --json takes no value",
       "pcbnames check [--json] [--strict] [--] CONFIG..."},
      {"list --json=true f.json", "list: --json takes no value",
       "pcbnames list [--json] [--] CONFIG..."},
      {"fix --in-place=false f.json", "fix: --in-place takes no value",
       "pcbnames fix [--backup SUFFIX] [--dry-run] [--from-encoding NAME] [--in-place] [--json] "
       "[--output OUT] [--] CONFIG"},
      {"list --bogus f.json",
       "list: unknown option \"--bogus\"; a file name or code that starts with - goes after --",
       "pcbnames list [--json] [--] CONFIG..."},
      {"diff a.json", "diff: missing NEW",
       "pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW"},
      {"diff", "diff: missing OLD and NEW",
       "pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW"},
      {"diff a.json b.json c.json d.json", "diff: too many operands: \"c.json\" and \"d.json\"",
       "pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW"},
      {"diff a.json b.json --code", "diff: --code needs a value, CODE",
       "pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW"},
      {"diff a.json b.json -- -c.json", "diff: too many operands: \"-c.json\"",
       "pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW"},
      {"fix -o", "fix: -o needs a value, OUT",
       "pcbnames fix [--backup SUFFIX] [--dry-run] [--from-encoding NAME] [--in-place] [--json] "
       "[--output OUT] [--] CONFIG"},
      {"fix a.json b.json", "fix: too many operands: \"b.json\"",
       "pcbnames fix [--backup SUFFIX] [--dry-run] [--from-encoding NAME] [--in-place] [--json] "
       "[--output OUT] [--] CONFIG"},
      // A negative number is an operand, not an option, where the command
      // takes no more of them; and the unknown option is named, not a code.
      {"fix a.json -5", "fix: too many operands: \"-5\"",
       "pcbnames fix [--backup SUFFIX] [--dry-run] [--from-encoding NAME] [--in-place] [--json] "
       "[--output OUT] [--] CONFIG"},
      {"status -16 --bogus",
       "status: unknown option \"--bogus\"; a file name or code that starts with - goes after --",
       "pcbnames status [--] CODE..."},
  };
  for (const auto& c : cases) {
    const CommandRun run = runPcbnames(c.arguments);
    const std::string command =
        std::string(c.arguments).substr(0, std::string(c.arguments).find(' '));
    const std::string help = command.empty() || command[0] == '-' ? "--help" : command + " --help";
    EXPECT_EQ(run.output, std::string("pcbnames: ") + c.fault + "\npcbnames: usage: " + c.usage +
                              "\npcbnames: see pcbnames " + help + "\n")
        << c.arguments;
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
  }
}

// -- ends the options, so a file whose name starts with - is reachable; a
// word that looks like an unknown option is named as one, and every message
// of the tool starts with its name.
TEST_F(PcbnamesCommandTest, DoubleDashEndsTheOptions) {
  const std::string folder = dir_.path().string();
  dir_.write("-old.json", R"({"1": {"cn": "短路", "en": "Short"}})");
  const std::string in = "cd '" + folder + "' && ";
  const struct {
    std::string command;
    std::string output;
  } reached[] = {
      {"check -- -old.json", "-old.json: 0 errors, 0 warnings; 1 code, 1 complete\n"},
      {"check --strict -- -old.json", "-old.json: 0 errors, 0 warnings; 1 code, 1 complete\n"},
      {"list -- -old.json", "1\tShort\t短路\tcomplete\n"},
      {"defect -- -old.json 1", "1\tShort\t短路\n"}};
  for (const auto& run : reached) {
    const CommandRun result =
        runShell(in + "LC_ALL=C " + PCBNAMES_PATH + " " + run.command + " 2>&1");
    EXPECT_EQ(result.output, run.output) << run.command;
    EXPECT_EQ(result.exitCode, 0) << run.command;
  }
  for (const char* command : {"check -old.json", "list -old.json", "defect -old.json 1"}) {
    const CommandRun result = runShell(in + "LC_ALL=C " + PCBNAMES_PATH + " " + command + " 2>&1");
    EXPECT_EQ(result.exitCode, 2) << command;
    EXPECT_NE(result.output.find(": unknown option \"-old.json\"; a file name or code that starts "
                                 "with - goes after --\npcbnames: usage: pcbnames "),
              std::string::npos)
        << command << ": " << result.output;
  }
  for (const char* command : {"check --help", "list --help", "defect --help", "--help"}) {
    EXPECT_NE(runPcbnames(command).output.find("-- ends the options"), std::string::npos)
        << command;
  }
}

TEST_F(PcbnamesCommandTest, EveryMessageStartsWithTheToolsName) {
  const std::string path = write(R"({"1": {"cn": 7}})");
  for (const std::string& command :
       {std::string("status"), std::string("check"), std::string("check --bogus " + path),
        std::string("list " + path + " --json --strict"), std::string("defect " + path),
        std::string(""), std::string("status 3 x"), std::string("defect " + path + " 1"),
        std::string("check -x"), std::string("frobnicate")}) {
    const CommandRun run = runPcbnames(command + " 2>&1 >/dev/null");
    EXPECT_FALSE(run.output.empty()) << command;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < run.output.size(); at = run.output.find('\n', at) + 1) {
      EXPECT_EQ(run.output.compare(at, 10, "pcbnames: "), 0) << command << ": " << run.output;
      ++lines;
    }
    EXPECT_GT(lines, 0u) << command;
  }
}

#ifdef PCBNAMES_COMPARES_PEAK_MEMORY
// The peak resident memory of a shell command, in KiB, as the kernel counts
// it for the child.
long peakMemoryOf(const std::string& command) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  return usage.ru_maxrss;
}

// JSON output is written as it is produced: a report of many findings takes
// no document beside the findings themselves, so --json peaks where text
// output does.
TEST_F(PcbnamesCommandTest, JsonOutputTakesNoMoreMemoryThanText) {
  std::string bytes = "{";
  for (int i = 0; i < 100000; ++i) bytes += R"("1":{"cn":"x","en":"y"},)";
  bytes += R"("2":{"cn":"x","en":"y"}})";
  const std::string path = write(bytes);
  for (const char* command : {"check", "list"}) {
    const std::string run = std::string(PCBNAMES_PATH) + " " + command;
    const long text = peakMemoryOf(run + " " + path + " >/dev/null");
    const long json = peakMemoryOf(run + " --json " + path + " >/dev/null");
    ASSERT_GT(text, 0) << command;
    EXPECT_LT(json, text + text / 2) << command << ": " << json << " KiB against " << text;
  }
}

// The reading keeps per code only where its entry stands, and findings are
// printed as they are found: beyond the library's own reading of the file for
// its answers (what "defect FILE 1" takes; with the fast path, simdjson's
// document of the file), a file of many members takes a small multiple of
// its size, however often a key repeats (a parsed document, as python's
// json.load builds, takes about 13 times the size of a file of many keys).
TEST_F(PcbnamesCommandTest, MemoryIsASmallMultipleOfTheFile) {
  constexpr int kMembers = 400000;
  // Each file's bytes are let go once written: a child starts with the
  // memory of this process, which would hide any peak below it.
  const auto writeFile = [this](const std::string& name, const auto& keyOf) {
    std::string bytes = "{";
    for (int i = 0; i < kMembers; ++i) bytes += "\"" + keyOf(i) + R"(":{"cn":"x","en":"y"},)";
    bytes += R"("2":{"cn":"x","en":"y"}})";
    dir_.write(name, bytes);
    return std::make_pair(dir_.path().string() + "/" + name, bytes.size());
  };
  const std::string tiny = dir_.write("tiny.json", R"({"1":{"cn":"x","en":"y"}})");
  // Extra memory over a tiny file's, in file sizes.
  const std::vector<std::pair<std::pair<std::string, std::size_t>, double>> files = {
      {writeFile("repeated.json", [](int) { return std::string("1"); }), 2.0},
      {writeFile("distinct.json", [](int i) { return std::to_string(400000 + 7 * i); }), 6.0}};
  const std::string defect = std::string(PCBNAMES_PATH) + " defect ";
  const long libraryBaseline = peakMemoryOf(defect + tiny + " 1 >/dev/null");
  ASSERT_GT(libraryBaseline, 0);
  for (const char* command : {"check", "check --json", "list", "list --json"}) {
    const std::string run = std::string(PCBNAMES_PATH) + " " + command + " ";
    const long baseline = peakMemoryOf(run + tiny + " >/dev/null");
    ASSERT_GT(baseline, 0) << command;
    for (const auto& [file, bound] : files) {
      const auto& [path, size] = file;
      const long library = peakMemoryOf(defect + path + " 1 >/dev/null") - libraryBaseline;
      const long peak = peakMemoryOf(run + path + " >/dev/null");
      const double sizeKiB = static_cast<double>(size) / 1024;
      EXPECT_LT(static_cast<double>(peak - baseline - library), bound * sizeKiB)
          << command << " on " << size << " bytes: " << peak << " KiB, " << baseline
          << " KiB on a tiny file, " << library << " KiB of them the library's reading";
    }
  }
}

// fix holds one reading at a time and each text once: the file's answers are
// kept and its reading let go before the repaired text is read, the bytes
// read are let go where its reading holds them all, the repaired text is
// made after the file's answers are kept, and let go where its reading holds
// it all. Beyond the library's own reading, a file of many members with a
// key to repair in every thousandth takes a small multiple of its size
// (holding both readings and the bytes read, 11 times; the original and the
// repaired text beside each reading, about 5.5 times with the fast path;
// each text once, about 4.7 with it and 6.2 with the reference reading).
TEST_F(PcbnamesCommandTest, FixHoldsOneReadingAtATime) {
  std::string bytes = "{";
  for (int i = 0; i < 400000; ++i) {
    bytes += std::string(i % 1000 == 0 ? "\" " : "\"") + std::to_string(400000 + 7 * i) +
             R"(":{"cn":"x","en":"y"},)";
  }
  bytes += R"("2":{"cn":"x","en":"y"}})";
  const std::string path = dir_.write("repair.json", bytes);
  const std::size_t size = bytes.size();
  std::string().swap(bytes);
  const std::string tiny = dir_.write("tiny.json", R"({" 1":{"cn":"x","en":"y"}})");
  const std::string out = dir_.path().string() + "/out.json";
  const std::string fix = std::string(PCBNAMES_PATH) + " fix -o " + out + " ";
  const std::string defect = std::string(PCBNAMES_PATH) + " defect ";
  const long baseline = peakMemoryOf(fix + tiny + " >/dev/null");
  std::filesystem::remove(out);
  const long library =
      peakMemoryOf(defect + path + " 1 >/dev/null") - peakMemoryOf(defect + tiny + " 1 >/dev/null");
  const long peak = peakMemoryOf(fix + path + " >/dev/null");
  ASSERT_GT(baseline, 0);
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_LT(static_cast<double>(peak - baseline - library), 6.5 * static_cast<double>(size) / 1024)
      << "fix on " << size << " bytes: " << peak << " KiB, " << baseline << " KiB on a tiny file, "
      << library << " KiB the library's reading";
}
#endif

// check and list take several files, each reported as alone, with a total
// and the worst exit status; a file that cannot be read does not stop the
// others.
TEST_F(PcbnamesCommandTest, SeveralFilesAtOnce) {
  const std::string sound = dir_.write("sound.json", R"({"1": {"cn": "短路", "en": "Short"}})");
  const std::string warned =
      dir_.write("warned.json", R"({"1": {"cn": "短路", "en": "Short"}, "02": {}})");
  const std::string broken = dir_.write("broken.json", R"({"1": )");
  const std::string missing = dir_.path().string() + "/missing.json";

  const CommandRun both = runPcbnames("check " + sound + " " + warned);
  EXPECT_EQ(both.exitCode, 0);
  EXPECT_EQ(both.output, runPcbnames("check " + sound).output +
                             runPcbnames("check " + warned).output +
                             "2 files: 0 errors, 1 warning; 2 codes, 2 complete\n");
  const std::vector<std::pair<std::string, int>> worst = {
      {"check " + sound + " " + warned, 0},
      {"check --strict " + sound + " " + warned, 1},
      {"check --strict " + warned + " " + sound, 1},
      {"check " + broken + " " + sound, 1},
      {"check " + missing + " " + broken + " " + sound, 2},
      {"check " + sound + " " + missing, 2},
      {"list " + sound + " " + warned, 0},
      {"list " + sound + " " + broken, 2},
      {"list " + missing + " " + sound, 2},
      {"list " + write("[1]") + " " + sound, 1}};
  for (const auto& [command, exitCode] : worst) {
    EXPECT_EQ(runPcbnames(command + " 2>/dev/null").exitCode, exitCode) << command;
  }
  const CommandRun afterMissing = runPcbnames("check " + missing + " " + sound);
  EXPECT_NE(afterMissing.output.find("pcbnames: cannot open"), std::string::npos);
  EXPECT_NE(afterMissing.output.find(sound + ": 0 errors"), std::string::npos);

  EXPECT_EQ(runPcbnames("list " + sound + " " + warned).output,
            sound + ":1\tShort\t短路\tcomplete\n" + warned + ":1\tShort\t短路\tcomplete\n");

  const auto check =
      nlohmann::json::parse(runPcbnames("check --json " + sound + " " + warned).output);
  ASSERT_EQ(check["files"].size(), 2u);
  EXPECT_EQ(check["files"][0], nlohmann::json::parse(runPcbnames("check --json " + sound).output));
  EXPECT_EQ(check["files"][1]["file"], warned);
  EXPECT_EQ(check["warnings"], 1);
  EXPECT_EQ(check["errors"], 0);
  EXPECT_EQ(check["codes"], 2);
  EXPECT_EQ(check["complete"], 2);
  const auto list =
      nlohmann::json::parse(runPcbnames("list --json " + sound + " " + warned).output);
  ASSERT_EQ(list["files"].size(), 2u);
  EXPECT_EQ(list["files"][1], nlohmann::json::parse(runPcbnames("list --json " + warned).output));
}

// The totals of several files count the files that could not be opened or
// read, and JSON gives each of them in its place among the files, with the
// reason, alone too.
TEST_F(PcbnamesCommandTest, TotalsCountTheFilesNotOpenedOrRead) {
  const std::string sound = dir_.write("sound.json", R"({"1": {"cn": "短路", "en": "Short"}})");
  const std::string missing = dir_.path().string() + "/missing.json";
  const std::string unreadable = "/proc/self/mem";
  const std::string totals = ": 0 errors, 0 warnings; 2 codes, 2 complete\n";
  const struct {
    std::string files;
    std::string lastLine;
    int exitCode;
  } cases[] = {
      {sound + " " + sound, "2 files" + totals, 0},
      {sound + " " + missing + " " + sound, "3 files, 1 not opened" + totals, 2},
      {missing + " " + sound + " " + missing + " " + sound, "4 files, 2 not opened" + totals, 2},
      {unreadable + " " + sound + " " + missing + " " + sound,
       "4 files, 1 not opened, 1 not read" + totals, 2},
  };
  for (const auto& c : cases) {
    const CommandRun run = runPcbnames("check " + c.files + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.files;
    EXPECT_EQ(run.output.substr(run.output.rfind('\n', run.output.size() - 2) + 1), c.lastLine)
        << c.files;
  }
  const nlohmann::json notOpened = {
      {"failure", "not-opened"}, {"file", missing}, {"reason", "No such file or directory"}};
  const nlohmann::json notRead = {
      {"failure", "not-read"}, {"file", unreadable}, {"reason", "Input/output error"}};
  const auto check = nlohmann::json::parse(
      runPcbnames("check --json " + sound + " " + missing + " " + unreadable + " 2>/dev/null")
          .output);
  ASSERT_EQ(check["files"].size(), 3u);
  EXPECT_EQ(check["files"][1], notOpened);
  EXPECT_EQ(check["files"][2], notRead);
  EXPECT_EQ(check["not_opened"], 1);
  EXPECT_EQ(check["not_read"], 1);
  EXPECT_EQ(check["codes"], 1);
  const auto list = nlohmann::json::parse(
      runPcbnames("list --json " + missing + " " + sound + " 2>/dev/null").output);
  ASSERT_EQ(list["files"].size(), 2u);
  EXPECT_EQ(list["files"][0], notOpened);
  // Alone, every command gives it so, and the message on standard error.
  for (const std::string& command :
       {"check --json " + missing, "list --json " + missing, "fix --json " + missing,
        "diff --json " + missing + " " + sound, "diff --json " + sound + " " + missing}) {
    EXPECT_EQ(nlohmann::json::parse(runPcbnames(command + " 2>/dev/null").output), notOpened)
        << command;
    const CommandRun run = runPcbnames(command + " >/dev/null");
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_EQ(run.output, "pcbnames: cannot open " + missing + ": No such file or directory\n")
        << command;
  }
  const auto both = nlohmann::json::parse(
      runPcbnames("diff --json " + missing + " " + missing + " 2>/dev/null").output);
  EXPECT_EQ(both, (nlohmann::json{{"files", {notOpened, notOpened}}}));
}

// A file name that is not UTF-8 comes back in JSON output as its bytes too,
// from which a script opens the file again.
TEST_F(PcbnamesCommandTest, JsonOutputGivesAFileNameThatIsNotUtf8AsItsBytes) {
  const std::string path =
      dir_.write("\xC8\xB1\xCF\xDD.json", R"({"1": {"cn": "短路", "en": "Short"}})");
  const std::string throwing = dir_.write("\xB6\xCC.json", "{");
  const std::string sound = write("{}");
  const auto bytesOf = [](const nlohmann::json& values) {
    std::string bytes;
    for (const auto& byte : values) bytes += static_cast<char>(byte.get<int>());
    return bytes;
  };
  // Where a file name stands in each command's JSON, and the name it must be.
  const struct {
    std::string command;
    nlohmann::json::json_pointer at;
    std::string name;
  } places[] = {
      {"check --json " + path, nlohmann::json::json_pointer("/file"), path},
      {"list --json " + path, nlohmann::json::json_pointer("/file"), path},
      {"check --json " + sound + " " + path, nlohmann::json::json_pointer("/files/1/file"), path},
      {"check --json " + sound + " " + path + ".missing",
       nlohmann::json::json_pointer("/files/1/file"), path + ".missing"},
      {"diff --json " + path + " " + sound, nlohmann::json::json_pointer("/old_file"), path},
      {"diff --json " + sound + " " + path, nlohmann::json::json_pointer("/new_file"), path},
      {"diff --json " + sound + " " + throwing, nlohmann::json::json_pointer("/files/0/file"),
       throwing},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.command);
    const auto document = nlohmann::json::parse(runPcbnames(place.command + " 2>/dev/null").output);
    const auto bytes = nlohmann::json::json_pointer(place.at.to_string() + "_bytes");
    ASSERT_TRUE(document.contains(bytes)) << document.dump();
    EXPECT_EQ(bytesOf(document[bytes]), place.name);
    EXPECT_TRUE(document[place.at].is_string());
  }
  for (const char* command : {"check --json ", "list --json ", "diff --json "}) {
    const std::string files = std::string(command) == "diff --json " ? sound + " " + sound : sound;
    EXPECT_EQ(runPcbnames(command + files).output.find("_bytes"), std::string::npos) << command;
  }
}

// check, list and defect open a file alike and report a failure in the same
// words, with the path as it is, so that editors take it, and an empty one
// shown as "".
TEST_F(PcbnamesCommandTest, OpenFailuresAreTheSameForEveryCommand) {
  const std::string folder = dir_.path().string();
  const std::string sound = write(R"({"1": {"cn": "短路", "en": "Short"}})");
  // The C locale cannot convert this name, so the second attempt fails
  // otherwise than the first; the reason is the first attempt's.
  std::filesystem::create_directory(folder + "/目录.json");
  const struct {
    std::string path;
    std::string reason;
  } failures[] = {{folder + "/missing.json", "No such file or directory"},
                  {folder, "Is a directory"},
                  {folder + "/目录.json", "Is a directory"},
                  {"", "No such file or directory"}};
  for (const auto& failure : failures) {
    const std::string quotedPath = "'" + failure.path + "'";
    const std::string shown = failure.path.empty() ? "\"\"" : failure.path;
    const std::string expected = "pcbnames: cannot open " + shown + ": " + failure.reason + "\n";
    for (const std::string& command :
         {"check " + quotedPath, "list " + quotedPath, "defect " + quotedPath + " 1",
          "diff " + quotedPath + " " + sound, "fix " + quotedPath}) {
      const CommandRun run = runPcbnames(command);
      EXPECT_EQ(run.exitCode, 2) << command;
      EXPECT_EQ(run.output, expected) << command;
    }
  }
}

// The tool adopts the user's locale, so that a UTF-8 path reaches a file
// named in the locale's character set, as through any caller of the library:
// every command opens it by the library's second attempt, and fix writes to
// that file, not to a new one under the UTF-8 name.
TEST_F(PcbnamesCommandTest, EveryCommandOpensAFileNamedInTheLocalesCharacterSet) {
  const testing_support::ThreadLocale locale("zh_CN.GB18030");
  REQUIRE_LOCALE(locale, "zh_CN.GB18030");
  const std::string folder = dir_.path().string() + "/";
  const std::string named = folder + "\xC8\xB1\xCF\xDD.json";  // 缺陷.json in GB18030
  const std::string bytes = R"({"3": {"cn": "短路", "en ": "Short"}})";
  const std::string repaired = R"({"3": {"cn": "短路", "en": "Short"}})";
  const std::string utf8Path = "'" + folder + "缺陷.json'";
  const std::string out = folder + "out.json";
  const struct {
    std::string command;
    int exitCode;
    std::string shown;    // a line of what it prints, the file's name in UTF-8 as given
    std::string written;  // the file that the command writes, where it writes one
    std::string writtenBytes;
  } cases[] = {
      {"check " + utf8Path, 0, "/缺陷.json:1:24: warning: member", "", ""},
      {"list " + utf8Path, 0, "3\tUnkonwn\t短路\tenglish-missing", "", ""},
      {"defect " + utf8Path + " 3", 1, "3\tUnkonwn\t短路", "", ""},
      {"diff " + utf8Path + " " + utf8Path, 0, "/缺陷.json: no answer differs", "", ""},
      {"fix " + utf8Path, 0, "/缺陷.json:1:24: fixed: member", "", ""},
      {"fix -o " + out + " " + utf8Path, 0, "/缺陷.json:1:24: fixed: member", out, repaired},
      {"fix --in-place " + utf8Path, 0, "/缺陷.json.bak", named, repaired},
  };
  for (const auto& c : cases) {
    testing_support::writeBytes(named, bytes);
    const CommandRun run = runPcbnames(c.command, "LC_ALL=zh_CN.GB18030");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.command << "\n" << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.command << "\n" << run.output;
    if (!c.written.empty()) {
      EXPECT_EQ(testing_support::readBytes(c.written), c.writtenBytes) << c.command;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "缺陷.json")) << c.command;
  }
  EXPECT_EQ(testing_support::readBytes(named + ".bak"), bytes);
}

// Positions, numbers among them, are the same under a locale that writes a
// decimal comma as in the C locale.
TEST_F(PcbnamesCommandTest, FindingsAreTheSameInEveryLocale) {
  const testing_support::ThreadLocale locale("de_DE.UTF-8");
  REQUIRE_LOCALE(locale, "de_DE.UTF-8");
  const std::vector<std::string> files = {
      R"({"1": {"cn": "x", "en": "y"}, "2": 1.5e400})",
      R"({"1": {"cn": "x", "en": "y", "w": -2.5E+999}})",
      R"({"1": {"cn": "x", "en": "y", "w": 0.5}, "1": {"en": 1.5e308}})"};
  for (const std::string& bytes : files) {
    const std::string path = write(bytes);
    for (const char* command : {"check ", "check --json ", "list "}) {
      const CommandRun plain = runPcbnames(command + path);
      const CommandRun comma = runPcbnames(command + path, "LC_ALL=de_DE.UTF-8");
      EXPECT_EQ(comma.output, plain.output) << command << bytes;
      EXPECT_EQ(comma.exitCode, plain.exitCode) << command << bytes;
    }
  }
  const CommandRun overflow = runPcbnames("check " + write(files[0]), "LC_ALL=de_DE.UTF-8");
  EXPECT_NE(overflow.output.find(":1:36: error: [json.exception.out_of_range.406]"),
            std::string::npos)
      << overflow.output;
}

// check and list stop where the library's reading stops, on an endless
// device at once, and after the first value at the first byte that is not
// white space, or a bounded stretch of white space.
TEST_F(PcbnamesCommandTest, EndlessInputsEndWhereTheLibraryStops) {
  for (const char* command : {"check /dev/zero", "list /dev/zero"}) {
    const CommandRun run =
        runShell(std::string("LC_ALL=C timeout 20 ") + PCBNAMES_PATH + " " + command + " 2>&1");
    EXPECT_NE(run.exitCode, 124) << command << " did not end";
    EXPECT_NE(run.output.find("[json.exception.parse_error.101] parse error at line 1, column 1"),
              std::string::npos)
        << run.output;
  }
  // yes writes lines of spaces without end; it stops when the tool has gone.
  const CommandRun spaces = runShell(
      "(printf '{\"1\": {\"cn\": \"x\", \"en\": \"y\"}}'; exec yes '   ') | LC_ALL=C timeout 20 " +
      std::string(PCBNAMES_PATH) + " check /dev/stdin 2>&1");
  EXPECT_NE(spaces.output.find("/dev/stdin: 0 errors, 0 warnings; 1 code, 1 complete"),
            std::string::npos)
      << spaces.output;
}

// A command whose output is lost fails, with a message.
TEST_F(PcbnamesCommandTest, LostOutputIsAnError) {
  const std::string path = write(R"({"1": {"cn": "短路", "en": "Short"}})");
  const std::vector<std::string> commands = {
      "status 0",     "defect " + path + " 1", "check " + path,
      "list " + path, "list --json " + path,   "--version"};
  for (const std::string& command : commands) {
    const CommandRun run = runPcbnames(command + " 2>&1 >/dev/full");
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_NE(run.output.find("pcbnames: cannot write the output: No space left on device"),
              std::string::npos)
        << command << ": " << run.output;
  }
}

// Control characters in names never break the columns of the text output.
TEST_F(PcbnamesCommandTest, TextOutputShowsControlCharactersEscaped) {
  const std::string path =
      write(R"({"1": {"cn": "短\t路", "en": "Sh\nort\u001b[2J\\"}, "2": {"en": "\u009b1m"},
                "3": {"en": "\u007f\u0080\u009f\u00a1"}})");
  EXPECT_EQ(runPcbnames("defect " + path + " 1 2").output,
            "1\tSh\\nort\\u001B[2J\\\\\t短\\t路\n2\t\\u009B1m\t未配置缺陷名\n");
  // DEL and the C1 range, U+0080 to U+009F, are escaped; U+00A1 is not.
  EXPECT_EQ(runPcbnames("defect " + path + " 3").output,
            "3\t\\u007F\\u0080\\u009F\xC2\xA1\t未配置缺陷名\n");
  EXPECT_EQ(runPcbnames("list " + path).output,
            "1\tSh\\nort\\u001B[2J\\\\\t短\\t路\tcomplete\n"
            "2\t\\u009B1m\t未配置缺陷名\tchinese-missing\n"
            "3\t\\u007F\\u0080\\u009F\xC2\xA1\t未配置缺陷名\tchinese-missing\n");
  const auto list = nlohmann::json::parse(runPcbnames("list --json " + path).output);
  EXPECT_EQ(list["codes"][0]["english"], "Sh\nort\x1b[2J\\");
}

// What changes or hides what a screen shows is escaped in the text output as
// the control characters are; the JSON output keeps the names as they are.
TEST_F(PcbnamesCommandTest, TextOutputShowsScreenTrapsEscaped) {
  const std::string path = write(
      R"({"1": {"cn": "短\u2028路", "en": "\u202eShort\u2066x\u2069"},
          "2": {"cn": "开\u200b路\u00ad", "en": "Op\u2029en\udb40\udc01"},
          "3": {"cn": "\u5f00\ufe0f", "en": "caf\u00e9 q\u0301 \u00a0x"}})");
  const std::string one = "1\t\\u202EShort\\u2066x\\u2069\t短\\u2028路";
  const std::string two = "2\tOp\\u2029en\\uDB40\\uDC01\t开\\u200B路\\u00AD";
  // Marks that combine and a no-break space inside the name show as they are.
  const std::string three = "3\tcaf\xC3\xA9 q\xCC\x81 \xC2\xA0x\t开\\uFE0F";
  EXPECT_EQ(runPcbnames("defect " + path + " 1 2 3").output,
            one + "\n" + two + "\n" + three + "\n");
  EXPECT_EQ(runPcbnames("list " + path).output,
            one + "\tcomplete\n" + two + "\tcomplete\n" + three + "\tcomplete\n");
  const auto list = nlohmann::json::parse(runPcbnames("list --json " + path).output);
  EXPECT_EQ(list["codes"][0]["english"], "\xE2\x80\xAEShort\xE2\x81\xA6x\xE2\x81\xA9");
}

// A root that is not an object is an error for list as for check.
TEST_F(PcbnamesCommandTest, ListAndCheckAgreeOnARootThatIsNotAnObject) {
  const std::string path = write(R"([{"1": {"cn": "短路", "en": "Short"}}])");
  const CommandRun list = runPcbnames("list " + path);
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_EQ(list.output, "pcbnames: " + path +
                             ":1:1: error: the root is an array, not an object; no code has "
                             "names [root-not-object]\n");
  EXPECT_EQ(runPcbnames("check " + path).exitCode, 1);
}

// Files that Windows editors save in another encoding are named as such, in
// a note without a place of its own after the error that it explains.
TEST_F(PcbnamesCommandTest, OtherEncodingsAreNamed) {
  const std::string text = R"({"1": {"cn": "短路", "en": "Short"}})";
  // Mostly Chinese: most UTF-16 units hold no zero byte.
  const std::string chinese =
      R"({"1": {"cn": "短路开路偏移缺件极性反桥接立碑少锡短路开路偏移缺件极性反桥接立碑少锡"}})";
  const auto encoded = [](const std::string& utf8, std::size_t width, bool little) {
    std::string out;
    for (const char32_t c : pcbnames::codePointsOf(utf8)) {
      for (std::size_t i = 0; i < width; ++i) {
        const std::size_t shift = 8 * (little ? i : width - 1 - i);
        out += static_cast<char>((c >> shift) & 0xFF);
      }
    }
    return out;
  };
  const std::string utf16le = encoded(text, 2, true), utf16be = encoded(text, 2, false);
  // Too short for any charset statistics to tell GBK from Big5 or EUC-KR.
  const std::string gbk = "{\"1\": {\"cn\": \"\xB6\xCC\xC2\xB7\", \"en\": \"Short\"}}";
  const struct {
    std::string bytes;
    const char* hint;
  } cases[] = {
      {"\xFF\xFE" + utf16le,
       "the file is UTF-16 little-endian, with a byte-order mark; save it as UTF-8"},
      {"\xFE\xFF" + utf16be,
       "the file is UTF-16 big-endian, with a byte-order mark; save it as UTF-8"},
      {utf16le, "the file is UTF-16 little-endian, without a byte-order mark; save it as UTF-8"},
      {utf16be, "the file is UTF-16 big-endian, without a byte-order mark; save it as UTF-8"},
      {encoded(chinese, 2, true),
       "the file is UTF-16 little-endian, without a byte-order mark; save it as UTF-8"},
      {encoded(chinese, 2, false),
       "the file is UTF-16 big-endian, without a byte-order mark; save it as UTF-8"},
      {encoded(text, 4, true),
       "the file is UTF-32 little-endian, without a byte-order mark; save it as UTF-8"},
      {encoded(chinese, 4, false),
       "the file is UTF-32 big-endian, without a byte-order mark; save it as UTF-8"},
      {std::string("\xFF\xFE\0\0", 4) + encoded(text, 4, true),
       "the file is UTF-32 little-endian, with a byte-order mark; save it as UTF-8"},
      {gbk, "the file is not UTF-8; save it as UTF-8"},
  };
  for (const auto& c : cases) {
    const std::string path = write(c.bytes);
    const CommandRun check = runPcbnames("check " + path);
    EXPECT_EQ(check.exitCode, 1);
    const std::size_t error = check.output.find(": error: [json.exception.parse_error.101]");
    const std::size_t note =
        check.output.find("\n" + path + ": note: " + c.hint + " [file-encoding]\n");
    EXPECT_NE(error, std::string::npos) << check.output;
    EXPECT_NE(note, std::string::npos) << c.hint << "\n" << check.output;
    EXPECT_LT(error, note) << check.output;
    const auto json = nlohmann::json::parse(runPcbnames("check --json " + path).output);
    ASSERT_EQ(json["diagnostics"].size(), 2u);
    EXPECT_EQ(json["diagnostics"][1]["message"], c.hint);
    EXPECT_FALSE(json["diagnostics"][1].contains("line"));
    EXPECT_NE(runPcbnames("list " + path).output.find(c.hint), std::string::npos);
  }
  const CommandRun sound = runPcbnames("check " + write(text + " {\"cn\": oops"));
  EXPECT_EQ(sound.output.find("note:"), std::string::npos) << sound.output;
}

// Control characters, line separators and bidirectional controls in paths are
// escaped in every message, so that no path breaks a line or drives the
// terminal; the rest of the path shows as it is.
TEST_F(PcbnamesCommandTest, PathsShowTheirControlCharactersEscapedEverywhere) {
  // A folder named with an escape sequence, a line break, a right-to-left
  // override, DEL and a backslash.
  const std::string folder = dir_.path().string() + "/odd\x1B[2J\n\xE2\x80\xAE\x7F\\";
  std::filesystem::create_directory(folder);
  testing_support::writeBytes(folder + "/throws.json", R"({"1": {"cn": 1, "en": "Short"}})");
  testing_support::writeBytes(folder + "/broken.json", "{");
  testing_support::writeBytes(folder + "/sound.json", R"({"1": {"cn": "短路", "en": "Short"}})");
  const std::string odd =
      "\"" + dir_.path().string() + "/odd$(printf '\\033[2J\\n\\342\\200\\256\\177')\\\\";
  const std::string shown = dir_.path().string() + "/odd\\u001B[2J\\n\\u202E\\u007F\\";
  const struct {
    std::string arguments;
    std::string expected;
  } runs[] = {
      {"check " + odd + "/throws.json\"",
       shown + "/throws.json:1:14: error: \"cn\" of code 1 is a number"},
      {"check " + odd + "/throws.json\"", "\n" + shown + "/throws.json: 1 error, 0 warnings"},
      {"list " + odd + "/broken.json\"", "pcbnames: " + shown + "/broken.json: [json.exception"},
      {"defect " + odd + "/throws.json\" 1", "pcbnames: " + shown + "/throws.json: code 1: "},
      {"check " + odd + "/missing.json\"", "pcbnames: cannot open " + shown + "/missing.json: "},
      {"list " + odd + "/sound.json\" " + odd + "/sound.json\"",
       "\n" + shown + "/sound.json:1\tShort\t"},
      {"diff " + odd + "/sound.json\" " + odd + "/throws.json\"",
       shown + "/sound.json -> " + shown + "/throws.json: 1 code differs"},
      {"diff " + odd + "/sound.json\" " + odd + "/broken.json\"",
       "NEW\tfile-throws\t" + shown + "/broken.json:1:2\t"},
  };
  for (const auto& run : runs) {
    const CommandRun got = runPcbnames(run.arguments);
    EXPECT_NE(got.output.find(run.expected), std::string::npos) << run.arguments << "\n"
                                                                << got.output;
    EXPECT_EQ(got.output.find('\x1B'), std::string::npos) << got.output;
    EXPECT_EQ(got.output.find("\xE2\x80\xAE"), std::string::npos) << got.output;
  }
}

TEST_F(PcbnamesCommandTest, CheckExitCodes) {
  EXPECT_EQ(runPcbnames("check " + write(R"({"1": {"cn": "短路", "en": "Short"}})")).exitCode, 0);
  const std::string warned = write(R"({"01": {"cn": "短路", "en": "Short"}})");
  EXPECT_EQ(runPcbnames("check " + warned).exitCode, 0);
  EXPECT_EQ(runPcbnames("check --strict " + warned).exitCode, 1);
  EXPECT_EQ(runPcbnames("check " + write(R"({"1": {"cn": []}})")).exitCode, 1);
  EXPECT_EQ(runPcbnames("check " + write("{")).exitCode, 1);
  const CommandRun empty = runPcbnames("check " + write(""));
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.output.find(":1:1: error: [json.exception.parse_error.101]"), std::string::npos);
  EXPECT_EQ(runPcbnames("check " + dir_.path().string() + "/missing.json").exitCode, 2);
  EXPECT_EQ(runPcbnames("check " + dir_.path().string()).exitCode, 2);
}

TEST_F(PcbnamesCommandTest, CheckPrintsCompilerStyleLinesAndASummary) {
  const CommandRun run = runPcbnames("check " + std::string(PCBNAMES_FIXTURES) + "/traps.json");
  EXPECT_EQ(run.exitCode, 1);
  const std::string file = std::string(PCBNAMES_FIXTURES) + "/traps.json";
  EXPECT_NE(run.output.find(file + ":3:3: warning: key \"03\" never matches"), std::string::npos);
  EXPECT_NE(run.output.find(file + ":5:3: note: the replaced entry of code 4"), std::string::npos);
  EXPECT_NE(run.output.find(file + ":11:16: error: \"cn\" of code 10 is a number"),
            std::string::npos);
  EXPECT_NE(run.output.find(file + ": 1 error, 11 warnings; 7 codes, 3 complete\n"),
            std::string::npos);
}

TEST_F(PcbnamesCommandTest, JsonOutputsParse) {
  const std::string traps = std::string(PCBNAMES_FIXTURES) + "/traps.json";
  const auto check = nlohmann::json::parse(runPcbnames("check --json " + traps).output);
  EXPECT_EQ(check["errors"], 1);
  EXPECT_EQ(check["warnings"], 11);
  EXPECT_EQ(check["diagnostics"].size(), 12u);
  EXPECT_EQ(check["diagnostics"][2]["related"]["line"], 5);

  const auto list = nlohmann::json::parse(runPcbnames("list --json " + traps).output);
  ASSERT_EQ(list["codes"].size(), 7u);
  EXPECT_EQ(list["codes"][1]["code"], 4);
  EXPECT_EQ(list["codes"][1]["english"], "Offset");
  EXPECT_EQ(list["codes"][3]["chinese"], nullptr);
  EXPECT_EQ(list["codes"][3]["state"], "chinese-missing");
  EXPECT_EQ(list["codes"][6]["state"], "throws");
}

TEST_F(PcbnamesCommandTest, ListShowsWhatLookupsAnswerInNumericOrder) {
  const std::string path = write(
      R"({"10": {"cn": "错件", "en": "Wrong"}, "-2": {"en": "Minus"}, "3": 1, "03": {}, "10": {"cn": "错", "en": "W"}})");
  const CommandRun run = runPcbnames("list " + path);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output,
            "-2\tMinus\t未配置缺陷名\tchinese-missing\n3\tUnkonwn\t未配置缺陷名\tnot-an-object\n"
            "10\tW\t错\tcomplete\n");
  EXPECT_EQ(runPcbnames("list " + write("[1, 2")).exitCode, 2);
}

// Help's usage line names the tool as usage errors do, not by the path it
// was run as, and each operand by its name.
TEST_F(PcbnamesCommandTest, HelpAndVersion) {
  const struct {
    const char* command;
    const char* usage;
  } helps[] = {
      {"--help", "Usage: pcbnames [OPTIONS] SUBCOMMAND\n"},
      {"status --help", "Usage: pcbnames status [OPTIONS] CODE...\n"},
      {"defect --help", "Usage: pcbnames defect [OPTIONS] CONFIG CODE...\n"},
      {"check --help", "Usage: pcbnames check [OPTIONS] CONFIG...\n"},
      {"list --help", "Usage: pcbnames list [OPTIONS] CONFIG...\n"},
      {"diff --help", "Usage: pcbnames diff [OPTIONS] OLD NEW\n"},
      {"fix --help", "Usage: pcbnames fix [OPTIONS] CONFIG\n"},
  };
  for (const auto& help : helps) {
    const CommandRun run = runPcbnames(help.command);
    EXPECT_EQ(run.exitCode, 0) << help.command;
    EXPECT_NE(run.output.find(help.usage), std::string::npos) << help.command << ": " << run.output;
  }
  const CommandRun version = runPcbnames("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "pcbnames " PCBTRANS_VERSION "\n");
  EXPECT_EQ(runPcbnames("check --version").output, "pcbnames " PCBTRANS_VERSION "\n");
}

// Every finding shows its kind in brackets at the end of its line, and in
// JSON its kind, and the code and member it concerns where there are such.
TEST_F(PcbnamesCommandTest, FindingsShowTheirKindCodeAndMember) {
  const std::string traps = std::string(PCBNAMES_FIXTURES) + "/traps.json";
  const auto findings = pcbnames::findingsOf(pcbnames::analyse(testing_support::readBytes(traps)));
  ASSERT_FALSE(findings.empty());
  const auto json = nlohmann::json::parse(runPcbnames("check --json " + traps).output);
  const auto& diagnostics = json["diagnostics"];
  ASSERT_EQ(diagnostics.size(), findings.size());
  const std::string text = runPcbnames("check " + traps).output;
  std::size_t at = 0;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const pcbnames::Finding& finding = findings[i];
    SCOPED_TRACE(finding.message);
    EXPECT_EQ(diagnostics[i]["kind"], finding.kindName());
    EXPECT_EQ(diagnostics[i].contains("code"), finding.code.has_value());
    if (finding.code) {
      EXPECT_EQ(diagnostics[i]["code"], *finding.code);
    }
    EXPECT_EQ(diagnostics[i].contains("member"), finding.member.has_value());
    if (finding.member) {
      EXPECT_EQ(diagnostics[i]["member"], *finding.member);
    }
    const std::string line = finding.message + " [" + finding.kindName() + "]\n";
    at = text.find(line, at);
    EXPECT_NE(at, std::string::npos);
  }
  EXPECT_EQ(diagnostics[0]["kind"], "key-leading-zeros");
  EXPECT_EQ(diagnostics[0]["member"], "03");
  EXPECT_FALSE(diagnostics[0].contains("code"));
}

// defect opens a file as every caller of the library does, through the
// library's own code: a file that cannot be opened leaves the one log entry
// of the exported function. The other commands leave none.
TEST_F(PcbnamesCommandTest, DefectLeavesTheLookupsLogEntry) {
  const std::string in = "cd '" + dir_.path().string() + "' && LC_ALL=C " + PCBNAMES_PATH + " ";
  const std::string log = dir_.path().string() + "/" + testing_support::kDiagnosticLog;
  for (const char* command :
       {"check missing.json", "list missing.json", "diff missing.json missing.json", "status 1"}) {
    runShell(in + command + " 2>/dev/null");
    EXPECT_FALSE(std::filesystem::exists(log)) << command;
  }
  const CommandRun run = runShell(in + "defect missing.json 1 2 2>&1");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "pcbnames: cannot open missing.json: No such file or directory\n");
  const std::vector<std::string> lines = testing_support::readLines(log);
  ASSERT_EQ(lines.size(), 1u);
  const testing_support::LogEntry entry = testing_support::parseLogLine(lines[0]);
  EXPECT_EQ(entry.tag, "transDefectEnumToString");
  EXPECT_EQ(entry.message, "Open missing.json failed!");
}

// A read error inside the file is reported alike by every command.
TEST_F(PcbnamesCommandTest, ReadErrorsAreReportedAlike) {
  // Reading /proc/self/mem from its start fails with EIO.
  for (const char* command : {"defect /proc/self/mem 1", "check /proc/self/mem",
                              "list --json /proc/self/mem", "diff /proc/self/mem /proc/self/mem"}) {
    const CommandRun run = runPcbnames(command);
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1),
              "pcbnames: cannot read /proc/self/mem: Input/output error\n")
        << command;
  }
}
#endif

}  // namespace
