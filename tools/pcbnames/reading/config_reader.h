// Reading a defect configuration file as the library's lookup reads it: one
// JSON value, through the JSON library, stopping where that stops, so that an
// endless device or a huge file costs no more than the lookup's own reading.
#ifndef PCBNAMES_READING_CONFIG_READER_H
#define PCBNAMES_READING_CONFIG_READER_H

#include <cstddef>
#include <ios>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "reading/located_reader.h"
#include "support/config_file.h"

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
};

// Reads input as the library does, with the JSON library's parse_error and
// out_of_range as failures. expectedSize, where known, saves growing the
// record step by step. A read error of the stream raises
// std::ios_base::failure.
ConfigText readConfigText(std::istream& input, std::size_t expectedSize = 0);

// Why a file could not be read: it could not be opened, or reading it failed;
// reason is empty where nothing said why. For a name that holds a character
// that the encoding of file names lacks, where that is why it cannot be
// opened, that encoding ("the active code page (936)") instead.
struct ReadError {
  bool opened = false;
  std::error_code reason;
  std::string encodingLacking;
};

// Why path could not be opened, from why the library's attempts failed: the
// reason of the attempt that could have opened the file, the one whose name
// came furthest (found but refused, over naming nothing, over a name that the
// system cannot take), the first where they came as far; a folder that the
// platform refuses otherwise as is_a_directory.
ReadError openingErrorOf(const std::string& path, const pcbtrans::OpenFailure& failure);

// The error of a read that raised failure: the system's reason, where the
// stream gives one.
ReadError readErrorOf(const std::ios_base::failure& failure);

// Opens path exactly as the library does, by both attempts and without a log
// entry, and reads it with readConfigText; nothing, with the error, where it
// cannot be opened or read.
std::optional<ConfigText> readConfigFile(const std::string& path, ReadError& error);

// Reads standard input with readConfigText, as the C runtime gives it (on
// Windows in text mode, as the library opens a file); nothing, with the
// error, where reading it failed.
std::optional<ConfigText> readStandardInput(ReadError& error);

}  // namespace pcbnames

#endif
