// The configuration files that a command names: each opened by the one
// opener (reading/config_source.h), and a file not opened or not read told
// alike by every command.
#ifndef PCBNAMES_COMMANDS_CONFIG_FILES_H
#define PCBNAMES_COMMANDS_CONFIG_FILES_H

#include <functional>
#include <string>
#include <vector>

#include "output/report.h"
#include "reading/analysis.h"
#include "reading/config_source.h"

namespace pcbnames {

// Standard input can be read once: a usage error (CLI::ValidationError) where
// more than one of a command's file operands is "-".
void requireStandardInputOnce(const std::vector<std::string>& operands);

// Tells that operand was not opened or not read: the message on standard
// error, and its place among the files in report (JSON names it there).
void reportNotRead(Report& report, const std::string& operand, const FileNotRead& error);

// The text of the file operand, or of standard input for "-", as the
// library's lookups read it.
Expected<ConfigText, FileNotRead> readOperand(const std::string& operand);

// The files in turn, each read, analysed and handed to each before the next
// is read; a file that cannot be read is told by reportNotRead, handed to
// unread where given, and the others still run. Returns the worst exit
// status: each one's, and 2 for a file not read.
int forEachConfig(const std::vector<std::string>& paths, Report& report,
                  const std::function<int(const std::string& path, const Analysis& analysis)>& each,
                  const std::function<void(const FileNotRead& error)>& unread = {});

}  // namespace pcbnames

#endif
