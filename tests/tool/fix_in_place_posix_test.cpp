// pcbnames fix --in-place run as a user runs it, on what a file has beside
// its bytes: an ACL and extended attributes, an owner the user is not, other
// names, a long name; and fix stopped by a signal, or its report lost.
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "replacement_folder.h"
#include "run_shell.h"

namespace {

using replacement_folder::Folder;
using replacement_folder::kOriginal;
using replacement_folder::kRepaired;
using testing_support::runShell;
using Names = std::vector<std::string>;

const std::string kPcbnames = PCBNAMES_PATH;

// A word for the shell, quoted.
std::string quoted(const std::string& word) {
  std::string text = "'";
  for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

// Runs pcbnames fix --in-place on file, standard error with the output.
testing_support::CommandRun fixInPlace(const std::string& file, const std::string& after = "") {
  return runShell(quoted(kPcbnames) + " fix --in-place " + quoted(file) + after + " 2>&1");
}

struct stat statusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

std::string aclOf(const std::string& path) {
  return runShell("getfacl --omit-header --numeric " + quoted(path) + " 2>&1").output;
}

// Mode 0640 with a named user's entry: the mask rw shows as the group bits
// (0660); the group itself may still only read, and the user must keep
// writing.
TEST(FixInPlacePosix, KeepsTheAclAndTheExtendedAttributes) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  if (runShell("setfacl -m user:1000:rw " + quoted(file) + " 2>&1").exitCode != 0) {
    GTEST_SKIP() << "this file system takes no ACL";
  }
  const std::string note = "line A";
  ASSERT_EQ(::setxattr(file.c_str(), "user.pcbtrans.note", note.data(), note.size(), 0), 0);
  const std::string aclBefore = aclOf(file);
  ASSERT_NE(aclBefore.find("user:1000:rw-"), std::string::npos) << aclBefore;

  const auto run = fixInPlace(file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
  EXPECT_EQ(aclOf(file), aclBefore);
  EXPECT_EQ(statusOf(file).st_mode & 07777, 0660u);
  char value[64] = {};
  const ssize_t size = ::getxattr(file.c_str(), "user.pcbtrans.note", value, sizeof value);
  EXPECT_EQ(std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0), note);
}

// An ACL that the folder's default ACL gives every new file, where the
// original has none, is not let onto the repaired file.
TEST(FixInPlacePosix, AnAclTheOriginalLacksIsNotInherited) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  if (runShell("setfacl -d -m user:1000:rw " + quoted(folder.path("")) + " 2>&1").exitCode != 0) {
    GTEST_SKIP() << "this file system takes no ACL";
  }
  const std::string aclBefore = aclOf(file);
  const auto run = fixInPlace(file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(aclOf(file), aclBefore);
  EXPECT_EQ(statusOf(file).st_mode & 07777, 0600u);
}

// The user "nobody" owns the folder, root the file: nobody may replace it,
// but may not give the new file to root; fix's report says who owns it now,
// in either form, and standard error stays quiet.
TEST(FixInPlacePosix, SaysWhoOwnsTheFileWhereTheOwnerCannotBeKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run fix as another user";
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chown(folder.path("").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(folder.path("").c_str(), 0755), 0);
    const std::string errors = folder.path("errors");
    const auto run = runShell("setpriv --reuid=65534 --regid=65534 --clear-groups " +
                              quoted(kPcbnames) + " fix --in-place" + (json ? " --json " : " ") +
                              quoted(file) + " 2>" + quoted(errors));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(folder.read("defects.json"), kRepaired);
    EXPECT_EQ(statusOf(file).st_uid, 65534u);
    EXPECT_EQ(statusOf(file + ".bak").st_uid, 0u);
    EXPECT_EQ(folder.read("errors"), "");
    const std::string owner = runShell("stat -c %U:%G " + quoted(file)).output;
    const std::string now = owner.substr(0, owner.size() - 1);
    const std::string said =
        json ? "\n  \"owner\": {\n    \"before\": \"root:root\",\n    \"now\": \"" + now +
                   "\"\n  },\n"
             : "\n" + file + ": owned now by " + now +
                   ", not by root:root as before, who alone (or a privileged user) may give it "
                   "back\n";
    EXPECT_NE(run.output.find(said), std::string::npos) << run.output;
  }
}

// A rename gives the repair to one name; the others would keep the old
// bytes. So with -o over an existing file too.
TEST(FixInPlacePosix, RefusesAFileWithOtherNames) {
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "--in-place" : "-o");
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    const std::string out = folder.write("out.json", kOriginal);
    const std::string target = inPlace ? file : out;
    std::filesystem::create_hard_link(target, folder.where("line-a.json"));
    const auto run =
        runShell(quoted(kPcbnames) + " fix " +
                 (inPlace ? "--in-place " : "-o " + quoted(out) + " ") + quoted(file) + " 2>&1");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(target +
                              " has 1 other name (hard links), which would keep the old bytes; "
                              "write the repair with -o and copy it over the file, or remove its "
                              "other names first"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(folder.read("defects.json"), kOriginal);
    EXPECT_EQ(folder.read("out.json"), kOriginal);
    EXPECT_EQ(folder.names(), (Names{"defects.json", "line-a.json", "out.json"}));
  }
}

// The longest name that leaves room for ".bak": the temporary name must fit
// too.
TEST(FixInPlacePosix, RepairsAFileWithALongName) {
  Folder folder;
  const std::string name = std::string(246, 'd') + ".json";
  ASSERT_EQ(name.size() + 4, 255u);
  const std::string file = folder.write(name, kOriginal);
  const auto run = fixInPlace(file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(folder.read(name), kRepaired);
  EXPECT_EQ(folder.names(), (Names{name, name + ".bak"}));
}

// The signal comes as the temporary file is put on the disk (strace
// delivers it at that fsync): fix removes the file, then stops as the signal
// says, the original as it was.
TEST(FixInPlacePosix, AStoppingSignalLeavesNoTemporaryFile) {
  if (runShell("strace -qq -o /dev/null true").exitCode != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    SCOPED_TRACE(signal);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    const auto run = runShell("strace -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=" +
                              std::string(signal) + ":when=1 " + quoted(kPcbnames) +
                              " fix --in-place " + quoted(file) + " >/dev/null 2>&1; echo $?");
    const int number = std::string(signal) == "INT"    ? SIGINT
                       : std::string(signal) == "TERM" ? SIGTERM
                                                       : SIGHUP;
    EXPECT_EQ(run.output, std::to_string(128 + number) + "\n");
    EXPECT_EQ(folder.read("defects.json"), kOriginal);
    EXPECT_EQ(folder.names(), Names{"defects.json"});
  }
}

// What kill -9 leaves, no program can remove; the next fix names it, and
// leaves it.
TEST(FixInPlacePosix, NamesATemporaryFileThatAStoppedFixLeft) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  folder.write("defects.json.pcbnames-0123abcd.tmp", kRepaired);
  folder.write("defects.json.pcbnames-notmine.tmp", kRepaired);
  const auto run = runShell(quoted(kPcbnames) + " fix " + quoted(file) + " 2>&1 >/dev/null");
  EXPECT_EQ(run.output, "pcbnames: note: " + file +
                            ".pcbnames-0123abcd.tmp was left by an earlier fix of " + file +
                            " that was stopped; see that it holds nothing you need, and remove "
                            "it\n");
  EXPECT_EQ(folder.names(), (Names{"defects.json", "defects.json.pcbnames-0123abcd.tmp",
                                   "defects.json.pcbnames-notmine.tmp"}));
}

// The report cannot be written, but the file was written: standard error
// says so (with the backup's name), so that a script does not try again.
TEST(FixInPlacePosix, SaysTheFileWasWrittenWhereTheReportIsLost) {
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "--in-place" : "-o");
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    const std::string out = folder.path("out.json");
    const auto run = runShell(quoted(kPcbnames) + " fix " +
                              (inPlace ? "--in-place " : "-o " + quoted(out) + " ") + quoted(file) +
                              " 2>&1 >/dev/full");
    EXPECT_EQ(run.exitCode, 2);
    const std::string written =
        inPlace ? file + " was replaced all the same; the original is kept as " + file + ".bak"
                : out + " was written all the same";
    EXPECT_EQ(run.output, "pcbnames: " + written +
                              "\npcbnames: cannot write the output: No space left on device\n");
    EXPECT_EQ(folder.read(inPlace ? "defects.json" : "out.json"), kRepaired);
    if (inPlace) {
      EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
    }
  }
}

}  // namespace
