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
  // When both attempts failed: why the first one, by the caller's own bytes,
  // did (an errno value, EISDIR for a directory; 0 where nothing said why).
  int openError = 0;
};

// Opens the file for reading in text mode, first by the bytes of configPath
// as given, then by their conversion with utf8ToAnsi. A directory counts as a
// file that cannot be opened. A null configPath is taken as empty.
bool openConfigStream(const char* configPath, ConfigFile& file);

// openConfigStream, and one entry in the diagnostic log when it fails.
bool openConfigFile(const char* configPath, ConfigFile& file);

}  // namespace pcbtrans

#endif
