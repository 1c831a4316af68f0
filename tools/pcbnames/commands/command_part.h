// A part of the command line, the program's own or a command's: CLI11's App,
// which also tells the words that its one parse did not place and how it
// took each, so that a usage error names them without reading the command
// line again.
#ifndef PCBNAMES_COMMANDS_COMMAND_PART_H
#define PCBNAMES_COMMANDS_COMMAND_PART_H

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace pcbnames {

class CommandPart final : public CLI::App {
 public:
  using CLI::App::App;

  // The words not placed that the parse took for options (-x, --name,
  // --name=value), as given, in their order.
  std::vector<std::string> unplacedOptions() const;
  // Every word not placed, as given, in its order, but a "--" that ends the
  // options.
  std::vector<std::string> unplacedWords() const;
};

}  // namespace pcbnames

#endif
