// "pcbnames diff": what a new defect configuration file changes in the names
// that lookups answer, code by code, by the library's own lookups of both.
#ifndef PCBNAMES_DIFF_H
#define PCBNAMES_DIFF_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "config_reader.h"

namespace pcbnames {

struct DiffOptions {
  std::vector<std::int32_t> codes;  // looked up besides those the files name
  bool json = false;
  bool explain = false;
};

// One side of the comparison: its path as given and the text that one
// reading of it gave.
struct DiffInput {
  std::string path;
  ConfigText text;
};

// Prints every code whose answer differs between the two files, and returns
// 0 when none does and 1 otherwise, as diff(1).
int printDiff(std::ostream& out, DiffInput oldFile, DiffInput newFile, const DiffOptions& options);

}  // namespace pcbnames

#endif
