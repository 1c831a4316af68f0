// Reading a defect configuration file as the library's lookup reads it: one
// JSON value, as far as the JSON library's reading goes, so that an endless
// device or a huge file costs no more than the lookup's own reading. The
// value is checked in memory as its bytes come (json_check.h); the JSON
// library itself reads it only where it may fail, for its own message.
#ifndef PCBNAMES_READING_CONFIG_READER_H
#define PCBNAMES_READING_CONFIG_READER_H

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/located_reader.h"
#include "reading/root_codes.h"

namespace pcbnames {

// The file does not parse: every lookup throws.
struct JsonFailure {
  Position at;
  std::string message;    // the JSON library's own
  bool overflow = false;  // out_of_range 406 rather than a parse error
  // What the file seems to be instead of UTF-8 text, and what to do.
  std::optional<std::string> encodingHint;
};

struct ConfigText {
  // What the JSON library read, then the white space after the first value
  // and the first byte that is not white space. After a failure, a few KiB
  // more, from which the encoding of the file can be told.
  std::string bytes;
  // How many of them the JSON library read: the bytes every lookup reads.
  std::size_t recorded = 0;
  std::optional<JsonFailure> failure;
  // Where the first value is an object that the JSON library reads without a
  // failure and none of its member names holds an escape: the codes of its
  // members and where the last member of each stands, gathered by the check
  // of the value on its way.
  std::optional<std::vector<CodeOffset>> rootCodes;
};

// Reads input as the library does, with the JSON library's parse_error and
// out_of_range as failures. expectedSize, where known, saves growing the
// record step by step. A read error of the stream raises
// std::ios_base::failure.
ConfigText readConfigText(std::istream& input, std::size_t expectedSize = 0);

}  // namespace pcbnames

#endif
