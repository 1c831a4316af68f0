// The opening stage: the defect configuration file opened by a path in UTF-8
// or in the active ANSI code page, as every lookup opens it.
#ifndef PCBTRANS_SRC_SUPPORT_CONFIG_FILE_H
#define PCBTRANS_SRC_SUPPORT_CONFIG_FILE_H

#include <cstdint>
#include <fstream>
#include <system_error>

namespace pcbtrans {

struct ConfigFile {
  std::ifstream stream;
  // Set for a regular file; size is then its length when it was opened.
  bool regular = false;
  std::uintmax_t size = 0;
};

// Opens the file for reading in text mode, first by the bytes of configPath
// as given, then by their conversion with utf8ToAnsi. A directory counts as a
// file that cannot be opened. A null configPath is taken as empty. When both
// attempts fail, firstError tells why the first one, by the caller's own
// bytes, did (is_a_directory for a directory; empty where nothing said why).
bool openConfigFile(const char* configPath, ConfigFile& file, std::error_code& firstError);

}  // namespace pcbtrans

#endif
