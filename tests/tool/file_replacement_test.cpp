// Writing a file whole, and replacing one in place with a backup: what each
// leaves in the folder when it succeeds and when a step fails, on every
// platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "replacement_folder.h"
#include "writing/file_replacement.h"

namespace {

using pcbnames::replaceInPlace;
using pcbnames::writeFile;
using pcbnames::WritingStep;
using replacement_folder::Folder;
using replacement_folder::kOriginal;
using replacement_folder::kRepaired;
using Names = std::vector<std::string>;

TEST(WriteFile, WritesANewFileWholeAndNothingElse) {
  Folder folder;
  EXPECT_TRUE(writeFile(folder.path("out.json"), kRepaired));
  EXPECT_EQ(folder.read("out.json"), kRepaired);
  EXPECT_EQ(folder.names(), Names{"out.json"});
}

TEST(WriteFile, ReplacesAFileAlreadyThere) {
  Folder folder;
  folder.write("out.json", kOriginal);
  EXPECT_TRUE(writeFile(folder.path("out.json"), kRepaired));
  EXPECT_EQ(folder.read("out.json"), kRepaired);
  EXPECT_EQ(folder.names(), Names{"out.json"});
}

TEST(WriteFile, InAFolderThatIsNotThereFailsAtCreatingAndMakesNothing) {
  Folder folder;
  const auto failure = writeFile(folder.path("missing/out.json"), kRepaired);
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kCreateTemporary);
  EXPECT_EQ(failure.error().reason, std::errc::no_such_file_or_directory);
  EXPECT_EQ(folder.names(), Names{});
}

TEST(WriteFile, OverAFolderFailsAtRenamingAndLeavesNoTemporaryFile) {
  Folder folder;
  std::filesystem::create_directory(folder.where("out.json"));
  const auto failure = writeFile(folder.path("out.json"), kRepaired);
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kRename);
  EXPECT_TRUE(failure.error().reason);
  EXPECT_TRUE(std::filesystem::is_directory(folder.where("out.json")));
  EXPECT_EQ(folder.names(), Names{"out.json"});
}

TEST(ReplaceInPlace, ReplacesTheFileAndKeepsTheOriginalUnderTheBackupName) {
  for (const std::string suffix : {".bak", "~", ".before-fix"}) {
    SCOPED_TRACE(suffix);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    EXPECT_TRUE(replaceInPlace(file, kOriginal, kRepaired, suffix));
    EXPECT_EQ(folder.read("defects.json"), kRepaired);
    EXPECT_EQ(folder.read("defects.json" + suffix), kOriginal);
    Names expected{"defects.json", "defects.json" + suffix};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
  }
}

// Names beyond ASCII, and one beyond every ANSI code page of Chinese Windows
// (U+017F), reach the file system as given.
TEST(ReplaceInPlace, NamesBeyondAsciiAreTheNamesGiven) {
  Folder folder;
  const std::string name = u8"\u7F3A\u9677\u540D\u79F0-\u017F.json";
  const std::string file = folder.write(name, kOriginal);
  EXPECT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
  EXPECT_EQ(folder.read(name), kRepaired);
  EXPECT_EQ(folder.read(name + ".bak"), kOriginal);
  EXPECT_EQ(folder.names(), (Names{name, name + ".bak"}));
}

struct Refusal {
  const char* name;
  std::string readBytes;  // what the caller read
  const char* suffix;
  void (*prepare)(const Folder&);
  WritingStep step;
  std::optional<std::errc> reason;  // none where the system gave none
  Names left;                       // the folder afterwards, as before the call
};

// The original is not replaced, and the folder holds what it held: where the
// file changed after it was read, where the backup name is taken (an earlier
// backup may be the only copy of the file before an earlier repair, so it is
// never overwritten), and where there is no backup name.
TEST(ReplaceInPlace, RefusesAndLeavesTheFolderAsItWas) {
  const auto nothing = [](const Folder&) {};
  const Refusal refusals[] = {
      {"changed since read",
       kOriginal + " ",
       ".bak",
       nothing,
       WritingStep::kOriginalChanged,
       std::nullopt,
       {"defects.json"}},
      {"changed, same size",
       kOriginal.substr(0, kOriginal.size() - 2) + "!\n",
       ".bak",
       nothing,
       WritingStep::kOriginalChanged,
       std::nullopt,
       {"defects.json"}},
      {"backup name taken by a file",
       kOriginal,
       ".bak",
       [](const Folder& f) { f.write("defects.json.bak", "an earlier backup"); },
       WritingStep::kBackup,
       std::errc::file_exists,
       {"defects.json", "defects.json.bak"}},
      {"backup name taken by a folder",
       kOriginal,
       ".bak",
       [](const Folder& f) { std::filesystem::create_directory(f.where("defects.json.bak")); },
       WritingStep::kBackup,
       std::errc::file_exists,
       {"defects.json", "defects.json.bak"}},
      {"no backup name",
       kOriginal,
       "",
       nothing,
       WritingStep::kBackup,
       std::errc::invalid_argument,
       {"defects.json"}},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    Folder folder;
    const std::string file = folder.write("defects.json", kOriginal);
    refusal.prepare(folder);
    const std::string backupBefore = folder.read("defects.json.bak");
    const auto failure = replaceInPlace(file, refusal.readBytes, kRepaired, refusal.suffix);
    ASSERT_FALSE(failure.hasValue());
    EXPECT_EQ(failure.error().step, refusal.step);
    if (refusal.reason) {
      EXPECT_EQ(failure.error().reason, *refusal.reason) << failure.error().reason.message();
    } else {
      EXPECT_FALSE(failure.error().reason);
    }
    EXPECT_EQ(folder.read("defects.json"), kOriginal);
    EXPECT_EQ(folder.read("defects.json.bak"), backupBefore);
    EXPECT_EQ(folder.names(), refusal.left);
  }
}

TEST(ReplaceInPlace, AFileGoneSinceItWasReadFailsAtReadingAndLeavesNothing) {
  Folder folder;
  const auto failure = replaceInPlace(folder.path("defects.json"), kOriginal, kRepaired, ".bak");
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kReadOriginal);
  EXPECT_EQ(failure.error().reason, std::errc::no_such_file_or_directory);
  EXPECT_EQ(folder.names(), Names{});
}

// Writers at once in one folder each pick a temporary name of their own.
TEST(ReplaceInPlace, ManyFilesOfOneFolderAtOnce) {
  Folder folder;
  constexpr int kFiles = 8;
  Names expected;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "defects-" + std::to_string(i) + ".json";
    folder.write(name, kOriginal);
    expected.push_back(name);
    expected.push_back(name + ".bak");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<pcbnames::Expected<void, pcbnames::WritingFailure>> failures(kFiles);
  std::vector<std::thread> threads;
  for (int i = 0; i < kFiles; ++i) {
    threads.emplace_back([&, i] {
      const std::string file = folder.path("defects-" + std::to_string(i) + ".json");
      failures[i] = replaceInPlace(file, kOriginal, kRepaired, ".bak");
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& failure : failures) EXPECT_TRUE(failure.hasValue());
  EXPECT_EQ(folder.names(), expected);
  EXPECT_EQ(folder.read("defects-0.json"), kRepaired);
}

}  // namespace
