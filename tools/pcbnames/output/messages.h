// Every message of pcbnames on standard error, in one place: each starts
// with "pcbnames: " and ends its line, and paths show as shownPath() shows
// them.
#ifndef PCBNAMES_OUTPUT_MESSAGES_H
#define PCBNAMES_OUTPUT_MESSAGES_H

#include <cstdint>
#include <string>
#include <vector>

#include "findings/finding.h"
#include "reading/config_source.h"
#include "writing/file_replacement.h"

namespace pcbnames {
namespace messages {

// A file that could not be opened, or read, with the reason.
void cannotRead(const std::string& path, const FileNotRead& error);
// A file on which every lookup throws, with what its encoding seems to be.
void jsonFailure(const std::string& path, const JsonFailure& failure);
// The exception of one code's lookup.
void codeThrew(const std::string& path, std::int32_t code, const std::string& what);
// A finding that makes a command fail, as check shows it.
void finding(const std::string& path, const Finding& finding);

// fix: a file that cannot be replaced in place, a repaired file not
// written (backup is the original's backup name, for --in-place; kept says
// whether the backup stays), and a repair that would not hold.
void notReplaceable(const std::string& path);
// Why a file was not written, as notWritten words it after the path: for
// every writer of the tool, so that one failure reads alike everywhere.
std::string writingFailure(const std::string& path, const WritingFailure& failure,
                           const std::string* backup);
void notWritten(const std::string& path, const WritingFailure& failure, const std::string* backup,
                bool kept);
void repairWouldNotHold(const std::string& path, const Finding& finding);

// Usage errors: what is wrong, for command (empty for the program itself),
// with its usage line and the way to its help.
std::string notAnInteger(const std::string& text);
std::string standardInputTwice();
std::string commandNeeded(const std::vector<std::string>& commands);
void usageError(const std::string& command, const std::string& fault, const std::string& usage);
void unknownCommand(const std::string& word, const std::vector<std::string>& commands);
void argumentNotUnicode();

// Standard output that could not be written, with the errno of the failure.
void outputLost(int error);
// What ended the run unforeseen.
void unexpected(const std::string& what);

}  // namespace messages
}  // namespace pcbnames

#endif
