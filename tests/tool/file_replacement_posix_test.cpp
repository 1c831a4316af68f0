// Writing a file on Linux: the mode, owner and group kept, the backup as a
// second name of the original, and every step failing in turn, by a real
// limit where root meets one and by an injected system call where it does
// not, with the original left as it was and no file left behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "injected_failures_posix.h"
#include "replacement_folder.h"
#include "writing/file_replacement.h"

namespace {

using injected::Call;
using injected::Injection;
using pcbnames::replaceInPlace;
using pcbnames::writeFile;
using pcbnames::WritingStep;
using replacement_folder::Folder;
using replacement_folder::kOriginal;
using replacement_folder::kRepaired;
using Names = std::vector<std::string>;

struct stat statusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

std::error_code systemError(int error) {
  return {error, std::generic_category()};
}

// The set-ID and sticky bits too, which a chown made after the chmod would
// clear.
TEST(ReplaceInPlacePosix, KeepsModeOwnerAndGroupAndTheBackupIsTheOriginalItself) {
  for (const mode_t mode : {0604, 0640, 02664, 04750, 01644}) {
    SCOPED_TRACE(mode);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(file.c_str(), 1234, 2345), 0);
      ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    }
    const struct stat before = statusOf(file);

    ASSERT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
    const struct stat after = statusOf(file);
    EXPECT_EQ(after.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(after.st_uid, 1234u);
      EXPECT_EQ(after.st_gid, 2345u);
    }
    const struct stat backup = statusOf(file + ".bak");
    EXPECT_EQ(backup.st_ino, before.st_ino);
    EXPECT_EQ(backup.st_mode, before.st_mode);
    EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
  }
}

// The temporary file is put on the disk before the rename, and the folder,
// which holds the new name, after it: else a crash may lose the rename, or
// leave the name on a file without its bytes.
TEST(FilesOnTheDiskPosix, TheTemporaryFileAndThenTheFolderAreFlushed) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "a new file");
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    const std::string where = std::filesystem::path(file).parent_path().string();
    const injected::Recording recording;
    ASSERT_TRUE(inPlace ? replaceInPlace(file, kOriginal, kRepaired, ".bak")
                        : writeFile(file, kRepaired));
    const std::vector<std::string> flushed = recording.flushed();
    ASSERT_EQ(flushed.size(), 2u);
    EXPECT_NE(flushed.front().find("defects.json.pcbnames-"), std::string::npos) << flushed.front();
    EXPECT_EQ(flushed.back(), where);
  }
}

// The bytes go into a file that only those who may read the original can
// read: its mode is set before the first byte, not after the last.
TEST(ReplaceInPlacePosix, ThePermissionsAreTheOriginalsBeforeAnyByteIsWritten) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  const mode_t previous = ::umask(022);
  std::vector<injected::Write> writes;
  {
    const injected::Recording recording;
    EXPECT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
    writes = recording.writes();
  }
  ::umask(previous);
  int temporary = 0;
  for (const injected::Write& write : writes) {
    if (write.path.find(".pcbnames-") == std::string::npos) continue;
    ++temporary;
    EXPECT_EQ(write.mode, 0600u) << write.path;
  }
  EXPECT_GT(temporary, 0);
}

TEST(WriteFilePosix, ANewFileTakesTheUmaskAndAReplacedOneItsMode) {
  Folder folder;
  const mode_t previous = ::umask(027);
  const auto created = writeFile(folder.path("new.json"), kRepaired);
  ::umask(previous);
  ASSERT_TRUE(created);
  EXPECT_EQ(statusOf(folder.path("new.json")).st_mode & 07777, 0640u);

  const std::string out = folder.write("out.json", kOriginal);
  ASSERT_EQ(::chmod(out.c_str(), 0600), 0);
  ASSERT_TRUE(writeFile(out, kRepaired));
  EXPECT_EQ(statusOf(out).st_mode & 07777, 0600u);
  EXPECT_EQ(folder.read("out.json"), kRepaired);
}

// The link is what gets replaced, as by any editor that saves by renaming;
// the file it pointed to is left as it was, and so is the link, kept as the
// backup.
TEST(ReplaceInPlacePosix, ASymbolicLinkIsReplacedAndWhatItNamesKept) {
  Folder folder;
  folder.write("target.json", kOriginal);
  std::filesystem::create_symlink("target.json", folder.where("defects.json"));
  ASSERT_TRUE(replaceInPlace(folder.path("defects.json"), kOriginal, kRepaired, ".bak"));
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
  EXPECT_FALSE(std::filesystem::is_symlink(folder.where("defects.json")));
  EXPECT_EQ(folder.read("target.json"), kOriginal);
  EXPECT_EQ(std::filesystem::read_symlink(folder.where("defects.json.bak")), "target.json");
}

// A file size limit holds for root too: the kernel writes up to it, then
// refuses (EFBIG), as a full disk does partway through.
TEST(ReplaceInPlacePosix, AWriteStoppedPartwayFailsAtWritingAndLeavesTheOriginal) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  const std::string large(1 << 16, ' ');
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limit = previous;
  limit.rlim_cur = 4096;
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto failure = replaceInPlace(file, kOriginal, kRepaired + large, ".bak");
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previousHandler);
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kWriteTemporary);
  EXPECT_EQ(failure.error().reason, systemError(EFBIG));
  EXPECT_EQ(folder.read("defects.json"), kOriginal);
  EXPECT_EQ(folder.names(), Names{"defects.json"});
}

struct InjectedCase {
  const char* name;
  std::vector<injected::Failure> failures;
  WritingStep step;
  int error;
};

// Each step failing in turn: the step and the system's reason come back, the
// original keeps its bytes and mode, and the folder holds only it.
TEST(ReplaceInPlacePosix, EachStepThatFailsLeavesTheOriginalAndNothingElse) {
  const InjectedCase cases[] = {
      {"folder cannot be written",
       {{Call::kCreate, EACCES}},
       WritingStep::kCreateTemporary,
       EACCES},
      {"read-only file system", {{Call::kCreate, EROFS}}, WritingStep::kCreateTemporary, EROFS},
      {"owner cannot be set", {{Call::kFchown, EIO}}, WritingStep::kCopyPermissions, EIO},
      {"mode cannot be set", {{Call::kFchmod, EPERM}}, WritingStep::kCopyPermissions, EPERM},
      {"disk full", {{Call::kWrite, ENOSPC}}, WritingStep::kWriteTemporary, ENOSPC},
      {"quota reached", {{Call::kWrite, EDQUOT}}, WritingStep::kWriteTemporary, EDQUOT},
      {"disk full on flushing", {{Call::kFsync, ENOSPC}}, WritingStep::kFlushTemporary, ENOSPC},
      {"device fails on flushing", {{Call::kFsync, EIO}}, WritingStep::kFlushTemporary, EIO},
      {"closing fails", {{Call::kClose, EIO, 0, true}}, WritingStep::kFlushTemporary, EIO},
      {"original unreadable", {{Call::kRead, EIO}}, WritingStep::kReadOriginal, EIO},
      {"backup on a read-only file system", {{Call::kLink, EROFS}}, WritingStep::kBackup, EROFS},
      {"backup copy, disk full",
       {{Call::kLink, EPERM}, {Call::kWrite, ENOSPC, 1}},
       WritingStep::kBackup,
       ENOSPC},
      {"backup copy, name taken meanwhile",
       {{Call::kLink, EPERM}, {Call::kRenameNoReplace, EEXIST}},
       WritingStep::kBackup,
       EEXIST},
      {"rename across devices", {{Call::kRename, EXDEV}}, WritingStep::kRename, EXDEV},
      {"rename on a read-only file system", {{Call::kRename, EROFS}}, WritingStep::kRename, EROFS},
      {"rename of a busy file", {{Call::kRename, EBUSY}}, WritingStep::kRename, EBUSY},
  };
  for (const InjectedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    pcbnames::Expected<void, pcbnames::WritingFailure> failure;
    {
      const Injection injection(c.failures);
      failure = replaceInPlace(file, kOriginal, kRepaired, ".bak");
    }
    ASSERT_FALSE(failure.hasValue());
    EXPECT_EQ(failure.error().step, c.step);
    EXPECT_EQ(failure.error().reason, systemError(c.error));
    EXPECT_EQ(folder.read("defects.json"), kOriginal);
    EXPECT_EQ(statusOf(file).st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), Names{"defects.json"});
  }
}

TEST(WriteFilePosix, EachStepThatFailsLeavesWhatWasThereAndNothingElse) {
  const InjectedCase cases[] = {
      {"folder cannot be written",
       {{Call::kCreate, EACCES}},
       WritingStep::kCreateTemporary,
       EACCES},
      {"disk full", {{Call::kWrite, ENOSPC}}, WritingStep::kWriteTemporary, ENOSPC},
      {"device fails on flushing", {{Call::kFsync, EIO}}, WritingStep::kFlushTemporary, EIO},
      {"rename across devices", {{Call::kRename, EXDEV}}, WritingStep::kRename, EXDEV},
  };
  for (const bool existing : {false, true}) {
    for (const InjectedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", over a file" : ", new file"));
      Folder folder;
      if (existing) folder.write("out.json", kOriginal);
      pcbnames::Expected<void, pcbnames::WritingFailure> failure;
      {
        const Injection injection(c.failures);
        failure = writeFile(folder.path("out.json"), kRepaired);
      }
      ASSERT_FALSE(failure.hasValue());
      EXPECT_EQ(failure.error().step, c.step);
      EXPECT_EQ(failure.error().reason, systemError(c.error));
      EXPECT_EQ(folder.names(), existing ? Names{"out.json"} : Names{});
      if (existing) {
        EXPECT_EQ(folder.read("out.json"), kOriginal);
      }
    }
  }
}

// A file system without hard links (FAT): the backup is a copy, complete
// before it takes its name, with the original's bytes and mode.
TEST(ReplaceInPlacePosix, WithoutHardLinksTheBackupIsACopy) {
  for (const int error : {EPERM, EOPNOTSUPP, EMLINK}) {
    SCOPED_TRACE(error);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const ino_t original = statusOf(file).st_ino;
    {
      const Injection injection({{Call::kLink, error}});
      ASSERT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
    }
    EXPECT_EQ(folder.read("defects.json"), kRepaired);
    EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
    EXPECT_NE(statusOf(file + ".bak").st_ino, original);
    EXPECT_EQ(statusOf(file + ".bak").st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), (Names{"defects.json", "defects.json.bak"}));
  }
}

// What a process that may not give a file away meets, and writes that take a
// few bytes at a time, still give the whole file.
TEST(ReplaceInPlacePosix, AnOwnerThatCannotBeSetAndShortWritesStillReplace) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  {
    const Injection injection({{Call::kFchown, EPERM}}, true);
    ASSERT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
  }
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
  EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
}

// An extended attribute that cannot be given to the new file (a label the
// process may not set, say) stops the writing: a file that lets others in,
// or shuts its named users out, is worse than none.
TEST(ReplaceInPlacePosix, AnAttributeThatCannotBeCopiedLeavesTheOriginal) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  const std::string note = "line A";
  if (::setxattr(file.c_str(), "user.pcbtrans.note", note.data(), note.size(), 0) != 0) {
    GTEST_SKIP() << "this file system takes no extended attributes";
  }
  pcbnames::Expected<void, pcbnames::WritingFailure> failure;
  {
    const Injection injection({{Call::kSetAttribute, EPERM}});
    failure = replaceInPlace(file, kOriginal, kRepaired, ".bak");
  }
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kCopyPermissions);
  EXPECT_EQ(failure.error().reason, systemError(EPERM));
  EXPECT_EQ(folder.read("defects.json"), kOriginal);
  EXPECT_EQ(folder.names(), Names{"defects.json"});
}

// A rename reported failed after it was done (a reply lost over a network):
// the original is no longer under its name, so its backup stays.
TEST(ReplaceInPlacePosix, ARenameDoneButReportedFailedKeepsTheBackup) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  pcbnames::Expected<void, pcbnames::WritingFailure> failure;
  {
    const Injection injection({{Call::kRename, EIO, 0, true}});
    failure = replaceInPlace(file, kOriginal, kRepaired, ".bak");
  }
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kRename);
  EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
  EXPECT_EQ(folder.names(), (Names{"defects.json", "defects.json.bak"}));
}

}  // namespace
