// The commands of pcbnames, one row each, and the command line they make:
// the table drives the registration of every command's part, the dispatch to
// it, the usage messages and the test that holds the manual page to the
// help. A new command is one unit (command.h) in a file of its own and one
// row of the table.
#ifndef PCBNAMES_COMMANDS_COMMAND_TABLE_H
#define PCBNAMES_COMMANDS_COMMAND_TABLE_H

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/command_part.h"

namespace pcbnames {

// One of each command, in the order of the help.
std::vector<std::unique_ptr<Command>> commandTable();

// The whole command line: the program's own options, and each command of
// the table with its part.
class CommandLine {
 public:
  CommandLine();

  // Parses the arguments, argv[0] included, and runs the command they name;
  // returns its exit status, or 2 after a usage error, which is reported on
  // standard error with the way to the help.
  int run(int argc, char** argv);

  const std::vector<std::unique_ptr<Command>>& commands() const { return commands_; }
  // The part of the command line that belongs to commands()[i].
  const CLI::App& partOf(std::size_t i) const { return *parts_[i]; }

 private:
  // Reports a command line that the parts refused, or that a command found
  // wrong, in the tool's words with the usage line.
  void reportUsageError(int argc, char** argv, const CLI::ParseError& error) const;

  CommandPart app_;
  std::vector<std::unique_ptr<Command>> commands_;
  std::vector<CommandPart*> parts_;
};

}  // namespace pcbnames

#endif
