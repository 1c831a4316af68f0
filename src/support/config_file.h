// The opening stage: the defect configuration file opened by a path in UTF-8
// or in the active ANSI code page, as every lookup opens it.
#ifndef PCBTRANS_SRC_SUPPORT_CONFIG_FILE_H
#define PCBTRANS_SRC_SUPPORT_CONFIG_FILE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace pcbtrans {

// What the last kBytes bytes of a file gave (size of them), where describing
// the file read them; size 0 where it did not.
struct FileEnd {
  static constexpr std::size_t kBytes = 64;
  std::array<char, kBytes> bytes{};
  std::size_t size = 0;
};

struct ConfigFile {
  std::ifstream stream;
  // Set for a regular file; size is then its length when it was opened.
  bool regular = false;
  std::uintmax_t size = 0;
  // The file's last bytes, where describing it read them.
  FileEnd end;
  // Set where the second attempt, by the path's conversion, opened it.
  bool byConvertedPath = false;
};

// Why both attempts at a path failed: why each did (is_a_directory for a
// directory that the platform opens, Windows refusing one with
// permission_denied; empty where nothing said why), and whether the second
// had the exact conversion of the caller's bytes to try: false where they
// have none (ill-formed UTF-8, or a character that the narrow encoding
// lacks), so that the second attempt named no file.
struct OpenFailure {
  std::error_code first;
  std::error_code second;
  bool converted = false;
};

// Opens the file for reading in text mode, first by the bytes of configPath
// as given, then by their conversion with utf8ToAnsi. A directory counts as a
// file that cannot be opened. A null configPath is taken as empty. When both
// attempts fail, failure tells why; otherwise it is left empty.
bool openConfigFile(const char* configPath, ConfigFile& file, OpenFailure& failure);

// The same, telling only why the first attempt, by the caller's own bytes,
// failed.
bool openConfigFile(const char* configPath, ConfigFile& file, std::error_code& firstError);

}  // namespace pcbtrans

#endif
