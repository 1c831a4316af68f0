#include "reading/config_source.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ios>
#include <iostream>
#include <new>
#include <utility>

#include "defect/open_or_log.h"
#include "platform/file_names.h"
#include "writing/file_system.h"

namespace pcbnames {
namespace {

// How far an attempt at a name came: it said nothing, the system could not
// take the name, the name named nothing, or it found a file that it could not
// open.
int reach(const std::error_code& reason) {
  if (!reason) return 0;
  if (reason == std::errc::invalid_argument || reason == std::errc::illegal_byte_sequence) {
    return 1;
  }
  if (reason == std::errc::no_such_file_or_directory || reason == std::errc::not_a_directory ||
      reason == std::errc::filename_too_long) {
    return 2;
  }
  return 3;
}

// fix holds the whole file, as it may re-encode it: a file larger than memory
// is a read that failed, and its bytes so far are let go.
template <typename Read>
std::error_code readWithinMemory(std::string& bytes, Read read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    return std::make_error_code(std::errc::not_enough_memory);
  }
}

}  // namespace

bool isStandardInput(const std::string& operand) {
  return operand == "-";
}

FileNotRead notOpened(const std::string& path, const pcbtrans::OpenFailure& failure) {
  FileNotRead error;
  error.notOpened = failure;
  if (!failure.converted) {
    if (const auto encoding = encodingThatNamesFiles()) {
      error.encodingLacking = *encoding;
      return error;
    }
  }
  const bool second = failure.converted && reach(failure.second) > reach(failure.first);
  error.reason = second ? failure.second : failure.first;
  if (error.reason == std::errc::permission_denied && namesFolder(path)) {
    error.reason = std::make_error_code(std::errc::is_a_directory);
  }
  return error;
}

FileNotRead notRead(std::error_code reason) {
  FileNotRead error;
  error.reason = reason;
  return error;
}

FileNotRead notRead(const std::ios_base::failure& failure) {
  const std::error_code& code = failure.code();
  if (code.category() == std::system_category() || code.category() == std::generic_category()) {
    return notRead({code.value(), std::generic_category()});
  }
  return notRead(std::error_code());
}

Expected<OpenedConfig, FileNotRead> openConfig(const std::string& operand, OpeningLog log) {
  OpenedConfig opened;
  if (isStandardInput(operand)) {
    opened.name = operand;
    opened.standardInput = true;
    return opened;
  }
  pcbtrans::OpenFailure failure;
  const bool open = log == OpeningLog::kAsEveryLookup
                        ? pcbtrans::openOrLog(operand.c_str(), opened.file, failure)
                        : pcbtrans::openConfigFile(operand.c_str(), opened.file, failure);
  if (!open) return fail(notOpened(operand, failure));
  opened.name = nameOpened(operand, opened.file.byConvertedPath);
  return opened;
}

Expected<ConfigText, FileNotRead> readConfig(OpenedConfig& opened) {
  if (opened.standardInput) {
    errno = 0;
    ConfigText text = readConfigText(std::cin);
    // The standard stream takes a failed read for the end of its input; the
    // C stream under it keeps the error.
    if (std::ferror(stdin) != 0) return fail(notRead({errno, std::generic_category()}));
    return text;
  }
  const pcbtrans::ConfigFile& file = opened.file;
  try {
    const bool sized = file.regular && file.size < (std::uintmax_t{1} << 32);
    return readConfigText(opened.file.stream, sized ? static_cast<std::size_t>(file.size) : 0);
  } catch (const std::ios_base::failure& e) {
    return fail(notRead(e));
  }
}

Expected<OriginalFile, FileNotRead> readOriginal(OpenedConfig& opened) {
  OriginalFile original;
  std::error_code error;
  if (opened.standardInput) {
    error = readWithinMemory(original.bytes,
                             [&] { return file_system::readStandardInput(original.bytes); });
  } else {
    // Read again by the name that opened, untranslated (the library's stream
    // is in text mode, which Windows translates); the stream stays open
    // until then, so that a pipe keeps its reader.
    file_system::ReadFacts facts;
    error = readWithinMemory(original.bytes, [&] {
      return file_system::readWholeFile(opened.name, original.bytes, &facts);
    });
    original.regular = facts.regular;
    opened.file.stream.close();
    if (error && !facts.opened) {
      // Gone or changed since it opened: told as the library tells it.
      FileNotRead failure;
      failure.notOpened = pcbtrans::OpenFailure{error, {}, true};
      failure.reason = error;
      return fail(std::move(failure));
    }
  }
  if (error) return fail(notRead(error));
  return original;
}

}  // namespace pcbnames
