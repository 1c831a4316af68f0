// Runs a shell command as a user would, for the tests of the tool's commands.
#ifndef PCBTRANS_TESTS_TOOL_RUN_SHELL_H
#define PCBTRANS_TESTS_TOOL_RUN_SHELL_H

#ifndef _WIN32
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct CommandRun {
  int exitCode;
  std::string output;
};

// Runs a shell command and collects its exit code and its standard output.
inline CommandRun runShell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  CommandRun run{-1, {}};
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support

#endif
#endif
