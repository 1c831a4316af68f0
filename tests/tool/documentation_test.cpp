// The manual page and doc/pcbnames.md in step with the code: every command
// of the table with its options and exit statuses as its help gives them,
// and every kind of finding with its severity and explanation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/usage.h"
#include "findings/finding_kinds.h"
#include "output/reasons.h"
#include "run_shell.h"
#include "test_support.h"

#ifndef _WIN32
namespace {

using testing_support::runShell;

// The text of the manual page with the escapes it uses for hyphens and
// quotes undone.
std::string manualPage() {
  std::string page = testing_support::readBytes(PCBNAMES_MAN_PAGE);
  for (const auto& [escape, text] : {std::make_pair("\\-", "-"), std::make_pair("\\(lq", "\""),
                                     std::make_pair("\\(rq", "\""), std::make_pair("\\e", "\\")}) {
    for (std::size_t at = 0; (at = page.find(escape, at)) != std::string::npos;) {
      page.replace(at, std::string(escape).size(), text);
      at += std::string(text).size();
    }
  }
  return page;
}

// The lines of a section of the page, from its .SH line to the next one.
std::vector<std::string> sectionOf(const std::string& page, const std::string& name) {
  std::vector<std::string> lines;
  const std::size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return lines;
  std::size_t at = page.find('\n', start + 1) + 1;
  while (at < page.size() && page.compare(at, 4, ".SH ") != 0) {
    const std::size_t end = page.find('\n', at);
    lines.push_back(page.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The text of an entry of a section: the lines after the one that is
// exactly head, up to the next .TP, joined by spaces.
std::string entryAfter(const std::vector<std::string>& lines, const std::string& head) {
  const auto found = std::find(lines.begin(), lines.end(), head);
  if (found == lines.end()) return "";
  std::string text;
  for (auto line = found + 1; line != lines.end() && *line != ".TP" && *line != ".PP"; ++line) {
    if (*line == ".br") continue;
    text += (text.empty() ? "" : " ") + *line;
  }
  return text;
}

// The long options of a command's part, without --help and --version, which
// every command has.
std::vector<std::string> optionsOf(const CLI::App& part) {
  std::vector<std::string> options;
  for (const CLI::Option* option : part.get_options()) {
    if (option->get_positional()) continue;
    for (const std::string& name : option->get_lnames()) {
      if (name != "help" && name != "version") options.push_back("--" + name);
    }
  }
  return options;
}

// A synopsis line of the page as it reads: the words of .B and .I with
// spaces between them, those of the alternating macros (.RB, .IR, ...) run
// together; a quoted word keeps its spaces.
std::string synopsisText(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = line.find(' ');
  while (at != std::string::npos && at < line.size()) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    if (line[at] == '"') {
      const std::size_t end = line.find('"', at + 1);
      words.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      const std::size_t end = line.find(' ', at);
      words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
  }
  const std::string macro = line.substr(0, line.find(' '));
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() || macro.size() == 3 ? "" : " ") + word;
  }
  return text;
}

std::string help(const std::string& command) {
  return runShell("LC_ALL=C " + std::string(PCBNAMES_PATH) + " " + command + " --help").output;
}

// Each command of the table is in the synopsis with every option of its help
// and no other, has its paragraph under COMMANDS, each option its entry
// under OPTIONS that names the command, and its exit statuses under EXIT
// STATUS as its help says them.
TEST(ManualPage, KeepsInStepWithEveryCommandsHelp) {
  const std::string page = manualPage();
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("\"pcbnames " PCBTRANS_VERSION "\""), std::string::npos);
  const std::vector<std::string> synopsis = sectionOf(page, "SYNOPSIS");
  const std::vector<std::string> options = sectionOf(page, "OPTIONS");
  const std::vector<std::string> exitStatus = sectionOf(page, "EXIT STATUS");
  const pcbnames::CommandLine line;
  const std::string programHelp = help("");
  for (std::size_t i = 0; i < line.commands().size(); ++i) {
    const pcbnames::Command& command = *line.commands()[i];
    const std::string name = command.name();
    SCOPED_TRACE(name);
    EXPECT_NE(programHelp.find("  " + name + " "), std::string::npos);
    EXPECT_NE(page.find("\n.BI " + name + " "), std::string::npos);

    // The command's synopsis: from its ".B pcbnames NAME" to the next ".br".
    const auto start = std::find(synopsis.begin(), synopsis.end(), ".B pcbnames " + name);
    ASSERT_NE(start, synopsis.end());
    std::string usage;
    std::string usageLine;
    for (auto it = start; it != synopsis.end() && *it != ".br"; ++it) {
      usage += *it + "\n";
      usageLine += (usageLine.empty() ? "" : " ") + synopsisText(*it);
    }
    // The usage line of the tool's usage errors is the synopsis.
    EXPECT_EQ(usageLine, pcbnames::usageOf(name, line.partOf(i)));
    std::vector<std::string> documented;
    for (std::size_t at = 0; (at = usage.find("--", at)) != std::string::npos;) {
      const std::size_t end = usage.find_first_of(" \n", at);
      if (end > at + 2) documented.push_back(usage.substr(at, end - at));
      at = end;
    }
    std::vector<std::string> offered = optionsOf(line.partOf(i));
    std::sort(documented.begin(), documented.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(documented, offered) << usage;

    const std::string commandHelp = help(name);
    for (const std::string& option : offered) {
      // A short name, where there is one, comes first: "  -o,--output".
      EXPECT_TRUE(commandHelp.find("  " + option) != std::string::npos ||
                  commandHelp.find("," + option) != std::string::npos)
          << option;
      std::string entry = entryAfter(options, ".B " + option);
      if (entry.empty()) {
        for (const std::string& text : options) {
          if (text.rfind(".BI " + option + " ", 0) == 0) entry = entryAfter(options, text);
        }
      }
      EXPECT_NE(entry.find("With"), std::string::npos) << option << ": " << entry;
      EXPECT_NE(entry.find(name), std::string::npos) << option << ": " << entry;
    }

    const pcbnames::ExitStatus& status = command.exitStatus();
    const std::string expected = std::string("0: ") + status.success + ". 1: " + status.found +
                                 ". 2: " + status.trouble + ".";
    EXPECT_EQ(entryAfter(exitStatus, ".B " + name), expected);
    EXPECT_NE(commandHelp.find(std::string("Exit status:\n  0  ") + status.success + "\n  1  " +
                               status.found + "\n  2  " + status.trouble + "\n"),
              std::string::npos)
        << commandHelp;
  }
  EXPECT_NE(page.find("DebugMessage/Velquorin.log"), std::string::npos);
}

// The README's table of exit statuses has every command's, as its help.
TEST(Readme, GivesEveryCommandsExitStatus) {
  std::string readme = testing_support::readBytes(PCBNAMES_README);
  readme.erase(std::remove(readme.begin(), readme.end(), '`'), readme.end());
  const pcbnames::CommandLine line;
  for (const auto& command : line.commands()) {
    const pcbnames::ExitStatus& status = command->exitStatus();
    const std::string cells = std::string(" | ") + status.success + " | " + status.found + " | " +
                              status.trouble + " |\n";
    // The row whose first cell is the command's synopsis, not the table of
    // outcomes, whose first cell is the command's name alone.
    const std::string start = std::string("\n| ") + command->name() + " ";
    std::size_t row = readme.find(start);
    while (row != std::string::npos && readme.compare(row + start.size(), 1, "|") == 0) {
      row = readme.find(start, row + 1);
    }
    ASSERT_NE(row, std::string::npos) << command->name();
    EXPECT_EQ(readme.compare(readme.find(" | ", row), cells.size(), cells), 0)
        << command->name() << ":" << cells;
  }
}

// The manual page lists every kind of finding, and no other, with its
// severity and its explanation as the code has them.
TEST(ManualPage, ListsEveryKindOfFinding) {
  const std::vector<std::string> findings = sectionOf(manualPage(), "FINDINGS");
  ASSERT_FALSE(findings.empty());
  std::size_t entries = 0;
  for (const std::string& line : findings) entries += line == ".TP" ? 1 : 0;
  EXPECT_EQ(entries, std::size(pcbnames::kFindingKinds));
  for (const auto& kind : pcbnames::kFindingKinds) {
    EXPECT_EQ(entryAfter(findings, std::string(".B ") + kind.name),
              std::string(pcbnames::severityName(kind.severity)) + ": " + kind.explanation + ".")
        << kind.name;
  }
}

// The manual page names every reason that the tool words itself, in the
// order of its table.
TEST(ManualPage, ListsEveryReasonInTheToolsWords) {
  std::string section;
  for (const std::string& line : sectionOf(manualPage(), "DIAGNOSTICS")) section += line + " ";
  std::string list;
  for (const char* words : pcbnames::knownReasons())
    list += (list.empty() ? "" : ", ") + std::string(words);
  EXPECT_NE(section.find("the same in every build: " + list + "; for any other"), std::string::npos)
      << section;
}

// doc/pcbnames.md has the same list, as a table.
TEST(FindingsPage, ListsEveryKindOfFinding) {
  const std::string doc = testing_support::readBytes(PCBNAMES_DOC_PAGE);
  const std::regex findingRow("\n\\| `([a-z0-9-]+)` \\| (error|warning|note) \\|");
  std::size_t rows = 0;
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), findingRow);
       it != std::sregex_iterator(); ++it) {
    ++rows;
  }
  for (const auto& kind : pcbnames::kFindingKinds) {
    const std::string row = std::string("\n| `") + kind.name + "` | " +
                            pcbnames::severityName(kind.severity) + " | " + kind.explanation +
                            " |\n";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
  }
  EXPECT_EQ(rows, std::size(pcbnames::kFindingKinds));
}

}  // namespace
#endif
