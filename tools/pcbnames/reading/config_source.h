// The one opener of a command's file operand: resolved once, as the
// library's lookups resolve a path (its own bytes, then their conversion to
// the narrow encoding of file names), or standard input for "-"; then read
// as a lookup reads it, or whole for a repair. Every command opens its files
// here, so that each opens what the library opens, and fix writes back to the
// very file it read.
#ifndef PCBNAMES_READING_CONFIG_SOURCE_H
#define PCBNAMES_READING_CONFIG_SOURCE_H

#include <ios>
#include <optional>
#include <string>
#include <system_error>

#include "base/expected.h"
#include "reading/config_reader.h"
#include "support/config_file.h"

namespace pcbnames {

// Why a file operand was not opened, or opened and not read. notOpened holds
// why both of the library's attempts failed; nothing where the file opened
// and reading it failed. reason is the one to tell, empty where nothing said
// why; for a name that holds a character that the encoding of file names
// lacks, where that is why it cannot be opened, encodingLacking names that
// encoding ("the active code page (936)") instead.
struct FileNotRead {
  std::optional<pcbtrans::OpenFailure> notOpened;
  std::error_code reason;
  std::string encodingLacking;

  bool opened() const { return !notOpened; }
};

// Whether a file operand names standard input: "-", as for POSIX tools, after
// "--" too (a file named "-" is "./-").
bool isStandardInput(const std::string& operand);

// A file operand once opened: the name of the file that opened, as the tool
// takes paths, and the file itself; standard input for "-".
struct OpenedConfig {
  std::string name;
  bool standardInput = false;
  pcbtrans::ConfigFile file;
};

// Whether the library's lookups write the log entry of a file not opened, as
// defect's do, or open it silently, as the other commands read it.
enum class OpeningLog { kSilent, kAsEveryLookup };

// Opens operand as the library does, by both attempts; standard input for
// "-", which is always there.
Expected<OpenedConfig, FileNotRead> openConfig(const std::string& operand,
                                               OpeningLog log = OpeningLog::kSilent);

// Reads the opened file as the library's lookup reads it (readConfigText),
// standard input as the C runtime gives it (on Windows in text mode, as the
// library opens a file).
Expected<ConfigText, FileNotRead> readConfig(OpenedConfig& opened);

// A file as it is read for a repair: every byte, untranslated, to its end.
struct OriginalFile {
  std::string bytes;
  bool regular = false;  // a regular file, which fix can replace in place
};

// Reads the opened file whole, a pipe as well, its bytes untranslated, by the
// name that opened it and the same reading with which replaceInPlace sees
// that it is unchanged; standard input whole, never regular. A file larger
// than memory, an endless device say, is a read that failed
// (not_enough_memory).
Expected<OriginalFile, FileNotRead> readOriginal(OpenedConfig& opened);

// Why the library's attempts at path failed, as a file not opened: the reason
// of the attempt that could have opened the file, the one whose name came
// furthest (found but refused, over naming nothing, over a name that the
// system cannot take), the first where they came as far; a folder that the
// platform refuses otherwise as is_a_directory.
FileNotRead notOpened(const std::string& path, const pcbtrans::OpenFailure& failure);

// A file opened whose reading failed for reason: the system's, or empty.
FileNotRead notRead(std::error_code reason);
// A file opened whose stream's read raised failure: the system's reason,
// where the stream gives one.
FileNotRead notRead(const std::ios_base::failure& failure);

}  // namespace pcbnames

#endif
