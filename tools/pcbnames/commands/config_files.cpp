/*
 * Carries file operands from path to analysis: forEachConfig reads each through readOperand, and a
 * failure comes back as a value that goes to reportNotRead, so the loop can go on.
 */
#include "commands/config_files.h"

#include <algorithm>
#include <utility>

#include <CLI/CLI.hpp>

#include "commands/command.h"
#include "output/messages.h"

namespace pcbnames {

void requireStandardInputOnce(const std::vector<std::string>& operands) {
  // Only "-" counts: an ordinary path given twice passes, as does an empty list.
  if (std::count_if(operands.begin(), operands.end(), isStandardInput) > 1) {
    throw CLI::ValidationError(messages::standardInputTwice());
  }
}

void reportNotRead(Report& report, const std::string& operand, const FileNotRead& error) {
  messages::cannotRead(operand, error);
  report.unread(operand, error);
}

Expected<ConfigText, FileNotRead> readOperand(const std::string& operand) {
  auto opened = openConfig(operand);
  if (!opened) return fail(std::move(opened).error());
  return readConfig(*opened);
}

int forEachConfig(const std::vector<std::string>& paths, Report& report,
                  const std::function<int(const std::string& path, const Analysis& analysis)>& each,
                  const std::function<void(const FileNotRead& error)>& unread) {
  int exitCode = kExitSuccess;
  for (const std::string& path : paths) {
    auto text = readOperand(path);
    if (!text) {
      reportNotRead(report, path, text.error());
      // The default is an empty std::function, and calling one would throw std::bad_function_call.
      if (unread) unread(text.error());
      exitCode = std::max(exitCode, kExitTrouble);
      continue;
    }
    // A later success cannot lower the status: 1, then 2 for an unread file, then 0 gives 2.
    exitCode = std::max(exitCode, each(path, analyse(std::move(*text))));
  }
  return exitCode;
}

}  // namespace pcbnames
