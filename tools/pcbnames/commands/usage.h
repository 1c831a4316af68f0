// A command's usage line and what is wrong with a command line that its part
// refuses, in the tool's own words, both from the options and operands that
// the part declares (command.h) and what CLI11's one parse made of the words,
// so that every command, a new one too, has them without a word of its own.
#ifndef PCBNAMES_COMMANDS_USAGE_H
#define PCBNAMES_COMMANDS_USAGE_H

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "commands/command_part.h"

namespace pcbnames {

// "pcbnames diff [--code CODE]... [--explain] [--json] [--] OLD NEW": the
// options in the order of their names, a value by its type name and "..."
// where it may be repeated, then the operands; as the manual page's synopsis
// gives it.
std::string usageOf(const std::string& command, const CLI::App& part);

// What is wrong with a command line whose one parse failed with error in
// the command's part, from what that parse left in the part and in the
// program's part: an unknown option, a flag given a value, an option without
// its value (lastWord, the command line's last word, names it), an operand
// missing, operands too many. Nothing where it finds no such fault.
std::optional<std::string> faultOf(const CommandPart& part, const CommandPart& program,
                                   const CLI::ParseError& error, const std::string& lastWord);

// A flag given a value among a command's words (those after its name), as
// "--json=no" or "--in-place=false": CLI11 would take it for a truth value,
// which no flag of the tool documents. Nothing where no flag has one.
std::optional<std::string> flagValueFaultOf(const CLI::App& part,
                                            const std::vector<std::string>& words);

// The same for the program's own part, where no command was named: an
// unknown option. Nothing where it finds none.
std::optional<std::string> programFaultOf(const CommandPart& program);

}  // namespace pcbnames

#endif
