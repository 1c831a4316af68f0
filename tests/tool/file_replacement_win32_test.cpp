// Writing a file on Windows: the attributes kept, a read-only file not
// replaced, and a name that is not UTF-8 refused, each with the original
// left as it was and no file left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <system_error>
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

DWORD attributesOf(const Folder& folder, const std::string& name) {
  return GetFileAttributesW(folder.where(name).c_str());
}

void setAttributes(const Folder& folder, const std::string& name, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(folder.where(name).c_str(), attributes));
}

// A read-only file is not replaced, as Windows itself refuses to: the
// technician clears the attribute first.
TEST(ReplaceInPlaceWindows, AReadOnlyFileIsNotReplacedAndNothingIsLeft) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  setAttributes(folder, "defects.json", FILE_ATTRIBUTE_READONLY);
  const auto failure = replaceInPlace(file, kOriginal, kRepaired, ".bak");
  const DWORD attributes = attributesOf(folder, "defects.json");
  setAttributes(folder, "defects.json", FILE_ATTRIBUTE_NORMAL);
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kRename);
  EXPECT_EQ(failure.error().reason, std::errc::permission_denied);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(folder.read("defects.json"), kOriginal);
  EXPECT_EQ(folder.names(), Names{"defects.json"});
}

TEST(WriteFileWindows, AReadOnlyFileIsNotReplacedAndNothingIsLeft) {
  Folder folder;
  const std::string out = folder.write("out.json", kOriginal);
  setAttributes(folder, "out.json", FILE_ATTRIBUTE_READONLY);
  const auto failure = writeFile(out, kRepaired);
  setAttributes(folder, "out.json", FILE_ATTRIBUTE_NORMAL);
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kRename);
  EXPECT_EQ(folder.read("out.json"), kOriginal);
  EXPECT_EQ(folder.names(), Names{"out.json"});
}

TEST(ReplaceInPlaceWindows, KeepsTheHiddenAttribute) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  setAttributes(folder, "defects.json", FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
  EXPECT_NE(attributesOf(folder, "defects.json") & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
  EXPECT_EQ(folder.read("defects.json.bak"), kOriginal);
}

// Bytes that are not UTF-8 name no file: the ANSI code page is never asked.
TEST(WriteFileWindows, ANameThatIsNotUtf8IsRefusedAtCreating) {
  Folder folder;
  const auto failure = writeFile(folder.path("out") + "\xB6\xCC.json", kRepaired);
  ASSERT_FALSE(failure.hasValue());
  EXPECT_EQ(failure.error().step, WritingStep::kCreateTemporary);
  EXPECT_EQ(failure.error().reason,
            std::error_code(ERROR_NO_UNICODE_TRANSLATION, std::system_category()));
  EXPECT_EQ(folder.names(), Names{});
}

}  // namespace
