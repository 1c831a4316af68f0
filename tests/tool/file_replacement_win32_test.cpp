// Writing a file on Windows: the attributes and the access control list
// kept, a read-only file and a file held open not replaced, and a name that
// is not UTF-8 refused, each with the original left as it was and no file
// left behind.
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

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

// Another program holds the file open, sharing reading alone: neither the
// rename over it nor the removal of the backup again would be let through,
// so nothing is begun, and the next try, once it is closed, finds no backup
// in its way.
TEST(ReplaceInPlaceWindows, AFileHeldOpenIsNotReplacedAndNoBackupIsLeft) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  const HANDLE held = CreateFileW(folder.where("defects.json").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto replaced = replaceInPlace(file, kOriginal, kRepaired, ".bak");
  const Names names = folder.names();
  CloseHandle(held);
  ASSERT_FALSE(replaced.hasValue());
  EXPECT_EQ(replaced.error().step, WritingStep::kRename);
  EXPECT_EQ(replaced.error().reason,
            std::error_code(ERROR_SHARING_VIOLATION, std::system_category()));
  EXPECT_EQ(names, Names{"defects.json"});
  EXPECT_EQ(folder.read("defects.json"), kOriginal);
  EXPECT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
}

// The access control list of a file, as SDDL text; empty where it cannot be
// read.
std::wstring accessListOf(const Folder& folder, const std::string& name) {
  DWORD size = 0;
  GetFileSecurityW(folder.where(name).c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<unsigned char> descriptor(size);
  if (size == 0 || !GetFileSecurityW(folder.where(name).c_str(), DACL_SECURITY_INFORMATION,
                                     descriptor.data(), size, &size)) {
    return {};
  }
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    return {};
  }
  std::wstring list(text);
  LocalFree(text);
  return list;
}

// A rename keeps the new file's own list, which the folder gives: the
// original's is copied onto it. Wine keeps a list only where it can store
// it (elsewhere it reads one back from the Unix mode bits, and the test has
// nothing to check).
TEST(ReplaceInPlaceWindows, KeepsTheAccessControlList) {
  Folder folder;
  const std::string file = folder.write("defects.json", kOriginal);
  const std::wstring wanted = L"D:P(A;;FA;;;BA)(A;;FR;;;WD)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(wanted.c_str(), SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  const BOOL set =
      SetFileSecurityW(folder.where("defects.json").c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  const std::wstring before = accessListOf(folder, "defects.json");
  if (!set || before != wanted) GTEST_SKIP() << "this file system keeps no access control list";
  ASSERT_TRUE(replaceInPlace(file, kOriginal, kRepaired, ".bak"));
  EXPECT_EQ(folder.read("defects.json"), kRepaired);
  EXPECT_TRUE(accessListOf(folder, "defects.json") == before);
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
