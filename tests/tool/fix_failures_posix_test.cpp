// pcbnames fix when writing fails, run in this process so that the system
// calls of the writing piece fail on demand (--wrap, as root meets no
// permission): each step's failure is worded with its step and reason, exits
// 2, and leaves the original as it was and nothing else in its folder; a
// file changed between reading and renaming is not replaced.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_table.h"
#include "injected_failures_posix.h"
#include "replacement_folder.h"

namespace {

using injected::Call;
using injected::Injection;
using replacement_folder::Folder;
using replacement_folder::kOriginal;
using replacement_folder::kRepaired;
using Names = std::vector<std::string>;

struct CommandRun {
  int exitCode;
  std::string output;
  std::string errors;
};

// Runs the command line of pcbnames with these arguments, in this process.
CommandRun runPcbnames(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pcbnames");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::ostringstream output, errors;
  std::streambuf* const previousOutput = std::cout.rdbuf(output.rdbuf());
  std::streambuf* const previousErrors = std::cerr.rdbuf(errors.rdbuf());
  const int exitCode = pcbnames::CommandLine().run(static_cast<int>(arguments.size()), argv.data());
  std::cout.rdbuf(previousOutput);
  std::cerr.rdbuf(previousErrors);
  return {exitCode, output.str(), errors.str()};
}

// The same with the system calls failing as failures say.
CommandRun runFailing(std::vector<injected::Failure> failures, std::vector<std::string> arguments) {
  const Injection injection(std::move(failures));
  return runPcbnames(std::move(arguments));
}

// text with every placeholder in it replaced by path.
std::string withPath(std::string text, const std::string& placeholder, const std::string& path) {
  for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;) {
    text.replace(at, placeholder.size(), path);
    at += path.size();
  }
  return text;
}

struct FailureCase {
  const char* name;
  std::vector<injected::Failure> failures;
  const char* message;  // after "pcbnames: cannot replace FILE: " or "cannot write OUT: "
};

// Before the writing, fix reads the file whole: one open, two reads (the
// bytes, then the end) and one close of its own come first.
TEST(FixFailures, EachStepThatFailsInPlaceIsNamedAndLeavesTheOriginal) {
  const FailureCase cases[] = {
      {"folder cannot be written",
       {{Call::kCreate, EACCES}},
       "creating a temporary file beside it failed: Permission denied; it is as it was\n"},
      {"mode cannot be set",
       {{Call::kFchmod, EPERM}},
       "giving the temporary file the permissions of the file it replaces failed: Operation not "
       "permitted; it is as it was\n"},
      {"disk full",
       {{Call::kWrite, ENOSPC}},
       "writing the temporary file failed: No space left on device; it is as it was\n"},
      {"quota reached",
       {{Call::kWrite, EDQUOT}},
       "writing the temporary file failed: Disk quota exceeded; it is as it was\n"},
      {"flush fails",
       {{Call::kFsync, EIO}},
       "putting the temporary file on the disk failed: Input/output error; it is as it was\n"},
      {"close fails",
       {{Call::kClose, EIO, 1, true}},
       "putting the temporary file on the disk failed: Input/output error; it is as it was\n"},
      {"original unreadable again",
       {{Call::kRead, EIO, 2}},
       "reading FILE again, to see that it is unchanged failed: Input/output error; it is as it "
       "was\n"},
      {"backup on a read-only file system",
       {{Call::kLink, EROFS}},
       "keeping the original as FILE.bak failed: Read-only file system; it is as it was\n"},
      {"rename across devices",
       {{Call::kRename, EXDEV}},
       "renaming the temporary file to FILE failed: Invalid cross-device link; it is as it "
       "was\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const CommandRun run = runFailing(c.failures, {"fix", "--in-place", file});
    const std::string message = withPath(c.message, "FILE", file);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "pcbnames: cannot replace " + file + ": " + message);
    EXPECT_NE(run.output.find(": 1 repair, 0 left; " + file + " not written\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(folder.read("defects.json"), kOriginal);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), Names{"defects.json"});
  }
}

// Another program writes the file after fix read it: the change is kept and
// nothing is replaced.
TEST(FixFailures, AFileChangedBetweenReadingAndRenamingIsNotReplaced) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  const std::string changed = kOriginal + "\n";
  const auto writeMeanwhile = [&] { std::ofstream(file, std::ios::binary) << changed; };
  const CommandRun run =
      runFailing({{Call::kCreate, 0, 0, false, writeMeanwhile}}, {"fix", "--in-place", file});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "pcbnames: cannot replace " + file +
                            ": it changed after fix read it; it is as it was\n");
  EXPECT_EQ(folder.read("defects.json"), changed);
  EXPECT_EQ(folder.names(), Names{"defects.json"});
}

// A rename reported failed after it was done (a reply lost over a network):
// the repaired file has the name, and the original is kept as its backup.
TEST(FixFailures, ARenameDoneButReportedFailedSaysWhereTheOriginalIs) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  const CommandRun run = runFailing({{Call::kRename, EIO, 0, true}}, {"fix", "--in-place", file});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "pcbnames: cannot replace " + file + ": renaming the temporary file to " +
                            file + " failed: Input/output error; the original is kept as " + file +
                            ".bak\n");
  EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
  EXPECT_EQ(folder.names(), (Names{"defects.json", "defects.json.bak"}));
}

// -o OUT: each failure leaves OUT as it was, or absent.
TEST(FixFailures, EachStepThatFailsForOutLeavesWhatWasThere) {
  const FailureCase cases[] = {
      {"folder cannot be written",
       {{Call::kCreate, EACCES}},
       "creating a temporary file beside it failed: Permission denied; nothing was written\n"},
      {"disk full",
       {{Call::kWrite, ENOSPC}},
       "writing the temporary file failed: No space left on device; nothing was written\n"},
      {"rename across devices",
       {{Call::kRename, EXDEV}},
       "renaming the temporary file to OUT failed: Invalid cross-device link; nothing was "
       "written\n"},
  };
  for (const bool existing : {false, true}) {
    for (const FailureCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", over a file" : ", a new file"));
      Folder folder;
      const std::string file = folder.write("defects.json", kOriginal);
      if (existing) folder.write("out.json", "an earlier repair");
      const std::string out = folder.path("out.json");
      const CommandRun run = runFailing(c.failures, {"fix", "-o", out, file});
      const std::string message = withPath(c.message, "OUT", out);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.errors, "pcbnames: cannot write " + out + ": " + message);
      EXPECT_EQ(folder.read("defects.json"), kOriginal);
      EXPECT_EQ(folder.read("out.json"), existing ? "an earlier repair" : "");
      EXPECT_EQ(folder.names(),
                existing ? (Names{"defects.json", "out.json"}) : Names{"defects.json"});
    }
  }
}

}  // namespace
