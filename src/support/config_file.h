// Opening the defect configuration file by a path in UTF-8 or in the active
// ANSI code page.
#ifndef PCBTRANS_SRC_SUPPORT_CONFIG_FILE_H
#define PCBTRANS_SRC_SUPPORT_CONFIG_FILE_H

#include <cstdint>
#include <fstream>

namespace pcbtrans {

struct ConfigFile {
  std::ifstream stream;
  // Set for a regular file; size is then its length when it was opened.
  bool regular = false;
  std::uintmax_t size = 0;
};

// Opens the file for reading in text mode, first by the bytes of configPath
// as given, then by their conversion with utf8ToAnsi. A directory counts as a
// file that cannot be opened. When both attempts fail, writes one entry to the
// diagnostic log and returns false. A null configPath is taken as empty.
bool openConfigFile(const char* configPath, ConfigFile& file);

}  // namespace pcbtrans

#endif
