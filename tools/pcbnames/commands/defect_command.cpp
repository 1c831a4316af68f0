// pcbnames defect CONFIG CODE...: the names of defect codes from a
// configuration file, as a caller of the library gets them. The file is
// opened as every lookup opens it, log entry included, and read once, for
// every code at once, by the very reading of transDefectEnumToString; so a
// pipe serves as well as a file. "-" is standard input, which no lookup
// opens, and is answered from its bytes by the library's reading of them.
#include <algorithm>
#include <ios>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/code_arguments.h"
#include "commands/command.h"
#include "commands/config_files.h"
#include "defect/config_bytes.h"
#include "defect/file_entries.h"
#include "output/messages.h"
#include "output/text_report.h"
#include "reading/answers.h"

namespace pcbnames {
namespace {

class DefectCommand final : public Command {
 public:
  DefectCommand()
      : Command("defect",
                "names of defect codes from a configuration file; a file that cannot be opened "
                "is also logged to DebugMessage/Velquorin.log, as for every caller of the library",
                {"every code had names", "a code fell back",
                 "file not opened, or a JSON error of some code (message on stderr; the other "
                 "codes are still answered)"}) {}

  void defineOptions(CLI::App& command) override {
    command.add_option("CONFIG", config_, "defect configuration file")->required();
    addCodeOperands(command, codes_);
  }

  int run() override {
    const std::vector<std::int32_t> codes = parseCodes(codes_);
    TextReport report(std::cout);
    auto read = answersOf(codes);
    if (!read) {
      reportNotRead(report, config_, read.error());
      return kExitTrouble;
    }
    Answers& answers = *read;
    int exitCode = kExitSuccess;
    for (std::size_t place = 0; place < codes.size(); ++place) {
      const Answer answer = answers.at(place);
      if (answer.threw) {
        std::cout.flush();
        messages::codeThrew(config_, codes[place], answer.what);
        exitCode = kExitTrouble;
        continue;
      }
      report.names(codes[place], answer.english, answer.chinese);
      if (!answer.named) exitCode = std::max(exitCode, kExitFound);
    }
    return exitCode;
  }

 private:
  // The answers from the file, opened as every lookup opens it, log entry
  // included, and read by the lookup's own reading; or from standard input's
  // bytes.
  Expected<Answers, FileNotRead> answersOf(const std::vector<std::int32_t>& codes) const {
    auto opened = openConfig(config_, OpeningLog::kAsEveryLookup);
    if (!opened) return fail(std::move(opened).error());
    if (opened->standardInput) {
      auto text = readConfig(*opened);
      if (!text) return fail(std::move(text).error());
      const pcbtrans::ConfigBytes bytes = pcbtrans::ConfigBytes::ofText(std::move(text->bytes));
      return Answers(bytes, codes);
    }
    try {
      pcbtrans::ConfigFile& file = opened->file;
      return Answers([&] { return pcbtrans::defectEntriesOfFile(file, codes); });
    } catch (const std::ios_base::failure& e) {
      return fail(notRead(e));
    }
  }

  std::string config_;
  std::vector<std::string> codes_;
};

}  // namespace

std::unique_ptr<Command> defectCommand() {
  return std::make_unique<DefectCommand>();
}

}  // namespace pcbnames
