// Writing a file on Windows with its calls failing on demand, as the Linux
// suite has them: each step's failure leaves the original and nothing else;
// the temporary file is flushed and the replacing rename writes through; a
// backup copy never replaces a file that took its name meanwhile.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "injected_failures_win32.h"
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

std::error_code systemError(DWORD error) {
  return {static_cast<int>(error), std::system_category()};
}

struct InjectedCase {
  const char* name;
  std::vector<injected::Failure> failures;
  WritingStep step;
  DWORD error;
};

TEST(ReplaceInPlaceInjectedWindows, EachStepThatFailsLeavesTheOriginalAndNothingElse) {
  const InjectedCase cases[] = {
      {"folder cannot be written",
       {{Call::kCreate, ERROR_ACCESS_DENIED}},
       WritingStep::kCreateTemporary,
       ERROR_ACCESS_DENIED},
      {"access list cannot be set",
       {{Call::kSetSecurity, ERROR_PRIVILEGE_NOT_HELD}},
       WritingStep::kCopyPermissions,
       ERROR_PRIVILEGE_NOT_HELD},
      {"disk full",
       {{Call::kWrite, ERROR_DISK_FULL}},
       WritingStep::kWriteTemporary,
       ERROR_DISK_FULL},
      {"disk full on flushing",
       {{Call::kFlush, ERROR_DISK_FULL}},
       WritingStep::kFlushTemporary,
       ERROR_DISK_FULL},
      {"backup link refused",
       {{Call::kLink, ERROR_ACCESS_DENIED}},
       WritingStep::kBackup,
       ERROR_ACCESS_DENIED},
      {"backup copy, disk full",
       {{Call::kLink, ERROR_NOT_SUPPORTED}, {Call::kWrite, ERROR_DISK_FULL, 1}},
       WritingStep::kBackup,
       ERROR_DISK_FULL},
      {"rename refused",
       {{Call::kMove, ERROR_ACCESS_DENIED}},
       WritingStep::kRename,
       ERROR_ACCESS_DENIED},
  };
  for (const InjectedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    pcbnames::Expected<void, pcbnames::WritingFailure> replaced;
    {
      const Injection injection(c.failures);
      replaced = replaceInPlace(file, kOriginal, kRepaired, ".bak");
    }
    ASSERT_FALSE(replaced.hasValue());
    EXPECT_EQ(replaced.error().step, c.step);
    EXPECT_EQ(replaced.error().reason, systemError(c.error));
    EXPECT_EQ(folder.read("defects.json"), kOriginal);
    EXPECT_EQ(folder.names(), Names{"defects.json"});
  }
}

// The temporary file is on the disk before it takes the name, and the rename
// returns once it is on the disk too (MOVEFILE_WRITE_THROUGH): else a power
// cut may leave the name on a file without its bytes.
TEST(FilesOnTheDiskWindows, TheTemporaryFileIsFlushedAndTheRenameWritesThrough) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "a new file");
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    const injected::Recording recording;
    ASSERT_TRUE(inPlace ? replaceInPlace(file, kOriginal, kRepaired, ".bak")
                        : writeFile(file, kRepaired));
    const std::vector<std::string> flushed = recording.flushed();
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_NE(flushed.front().find("defects.json.pcbnames-"), std::string::npos) << flushed.front();
    const std::vector<injected::Move> moves = recording.moves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves.front().to, file);
    EXPECT_EQ(moves.front().flags, DWORD{MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH});
  }
}

// A volume without hard links: the backup is a complete copy, renamed to
// the backup name without replacing what is there, so that a backup that
// another program made meanwhile is never overwritten.
TEST(ReplaceInPlaceInjectedWindows, WithoutHardLinksTheBackupCopyNeverReplacesAFile) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  {
    const injected::Recording recording;
    const Injection injection({{Call::kLink, ERROR_NOT_SUPPORTED}});
    ASSERT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
    const std::vector<injected::Move> moves = recording.moves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves.front().to, file + ".bak");
    EXPECT_EQ(moves.front().flags & MOVEFILE_REPLACE_EXISTING, 0u);
  }
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
  EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
  EXPECT_EQ(folder.names(), (Names{"defects.json", "defects.json.bak"}));

  Folder taken;
  const std::string other = taken.write("defects.json", kOriginal);
  const auto takeTheName = [&] { taken.write("defects.json.bak", "an earlier backup"); };
  pcbnames::Expected<void, pcbnames::WritingFailure> replaced;
  {
    const Injection injection(
        {{Call::kLink, ERROR_NOT_SUPPORTED}, {Call::kMove, 0, 0, false, takeTheName}});
    replaced = replaceInPlace(other, kOriginal, kRepaired, ".bak");
  }
  ASSERT_FALSE(replaced.hasValue());
  EXPECT_EQ(replaced.error().step, WritingStep::kBackup);
  EXPECT_EQ(taken.read("defects.json"), kOriginal);
  EXPECT_EQ(taken.read("defects.json.bak"), "an earlier backup");
  EXPECT_EQ(taken.names(), (Names{"defects.json", "defects.json.bak"}));
}

}  // namespace
