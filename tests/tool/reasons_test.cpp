// Why pcbnames could not open a file: the reason of the attempt that could
// have opened it, and the tool's own words for it, the same in every build.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "output/reasons.h"
#include "reading/config_source.h"
#include "test_support.h"

namespace {

std::error_code code(std::errc reason) {
  return std::make_error_code(reason);
}

// The system's codes with messages in lower case, as Microsoft's standard
// library writes them.
class LowerCaseCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "lower case"; }
  std::string message(int value) const override {
    std::string text = std::generic_category().message(value);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  std::error_condition default_error_condition(int value) const noexcept override {
    return {value, std::generic_category()};
  }
};

// The words of every reason that the tool knows, as the GNU C library spells
// them, whatever the standard library's own messages (Microsoft's are in
// lower case); a reason it does not know comes in the system's words.
TEST(Reasons, AreWordedByTheToolItself) {
  const struct {
    std::errc reason;
    const char* words;
  } known[] = {
      {std::errc::no_such_file_or_directory, "No such file or directory"},
      {std::errc::permission_denied, "Permission denied"},
      {std::errc::is_a_directory, "Is a directory"},
      {std::errc::not_a_directory, "Not a directory"},
      {std::errc::too_many_symbolic_link_levels, "Too many levels of symbolic links"},
      {std::errc::filename_too_long, "File name too long"},
      {std::errc::io_error, "Input/output error"},
      {std::errc::invalid_argument, "Invalid argument"},
      {std::errc::too_many_files_open, "Too many open files"},
      {std::errc::no_space_on_device, "No space left on device"},
      {std::errc::read_only_file_system, "Read-only file system"},
      {std::errc::device_or_resource_busy, "Device or resource busy"},
      {std::errc::not_enough_memory, "Cannot allocate memory"},
  };
  const LowerCaseCategory lowerCase;
  for (const auto& reason : known) {
    EXPECT_EQ(pcbnames::reasonText(code(reason.reason)), reason.words);
    EXPECT_EQ(pcbnames::reasonText(std::error_code(static_cast<int>(reason.reason), lowerCase)),
              reason.words);
    // As the C runtime's errno reports it, too.
    EXPECT_EQ(pcbnames::reasonText(
                  std::error_code(static_cast<int>(reason.reason), std::generic_category())),
              reason.words);
  }
  EXPECT_EQ(pcbnames::reasonText(std::error_code()), "no reason was given");
  const std::error_code unknown(EDOM, std::generic_category());
  EXPECT_EQ(pcbnames::reasonText(unknown), unknown.message());
}

// Of the library's two attempts, the reason of the one whose name came
// furthest: a file found but refused over a name that names nothing, over a
// name the system cannot take (the first attempt's UTF-8 bytes read in a code
// page where they are not valid); the first where both came as far.
TEST(Reasons, AreThoseOfTheAttemptThatCouldHaveOpenedTheFile) {
  using std::errc;
  const struct {
    const char* label;
    std::error_code first;
    std::error_code second;
    std::error_code reason;
  } cases[] = {
      {"an invalid name, then a missing file", code(errc::invalid_argument),
       code(errc::no_such_file_or_directory), code(errc::no_such_file_or_directory)},
      {"an invalid name, then a folder", code(errc::illegal_byte_sequence),
       code(errc::is_a_directory), code(errc::is_a_directory)},
      {"a missing file, then one refused", code(errc::no_such_file_or_directory),
       code(errc::permission_denied), code(errc::permission_denied)},
      {"a folder, then a missing file", code(errc::is_a_directory),
       code(errc::no_such_file_or_directory), code(errc::is_a_directory)},
      {"both missing", code(errc::not_a_directory), code(errc::no_such_file_or_directory),
       code(errc::not_a_directory)},
      {"both refused", code(errc::permission_denied), code(errc::io_error),
       code(errc::permission_denied)},
      {"no reason, then a missing file", std::error_code(), code(errc::no_such_file_or_directory),
       code(errc::no_such_file_or_directory)},
  };
  for (const auto& c : cases) {
    const pcbnames::FileNotRead error =
        pcbnames::notOpened("missing.json", pcbtrans::OpenFailure{c.first, c.second, true});
    EXPECT_FALSE(error.opened()) << c.label;
    EXPECT_EQ(error.reason, c.reason) << c.label;
    EXPECT_EQ(error.encodingLacking, "") << c.label;
  }
}

// Without an exact conversion the second attempt named no file. On Windows,
// whose file names the tool takes as Unicode, that is why the file cannot be
// opened; elsewhere the bytes as given are the name, and the first attempt's
// reason stands.
TEST(Reasons, NameACharacterThatTheCodePageCannotRepresent) {
  const pcbtrans::OpenFailure failure{code(std::errc::no_such_file_or_directory),
                                      code(std::errc::no_such_file_or_directory), false};
  const pcbnames::FileNotRead error = pcbnames::notOpened("\xC5\x91.json", failure);
#ifdef _WIN32
  EXPECT_EQ(error.encodingLacking, "the active code page (" + std::to_string(GetACP()) + ")");
  EXPECT_EQ(pcbnames::reasonText(error), "the name holds a character that the active code page (" +
                                             std::to_string(GetACP()) + ") cannot represent");
#else
  EXPECT_EQ(error.encodingLacking, "");
  EXPECT_EQ(pcbnames::reasonText(error), "No such file or directory");
#endif
}

// A folder that the platform refuses to open (Windows, with "Permission
// denied") is named as a folder.
TEST(Reasons, NameAFolderAsOne) {
  testing_support::ScratchDir dir;
  const std::string folder = (dir.path() / "names.json").string();
  std::filesystem::create_directory(folder);
  const pcbtrans::OpenFailure refused{code(std::errc::permission_denied),
                                      code(std::errc::permission_denied), true};
  EXPECT_EQ(pcbnames::notOpened(folder, refused).reason, code(std::errc::is_a_directory));
  EXPECT_EQ(pcbnames::notOpened(folder + "x", refused).reason, code(std::errc::permission_denied));
}

}  // namespace
