// pcbnames diff [--explain] [--json] [--code CODE]... OLD NEW: what a new
// defect configuration file changes in the names that lookups answer, code
// by code, by the library's own lookups of both files.
#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/answer_comparison.h"
#include "commands/code_arguments.h"
#include "commands/command.h"
#include "commands/config_files.h"
#include "findings/checker.h"
#include "output/report_forms.h"

namespace pcbnames {
namespace {

// Keeps the findings of check that concern the codes reported (in numeric
// order), as check finds them, and no other.
void keepFindings(ComparedSide& side, const std::vector<std::int32_t>& reported) {
  if (side.analysis.failure || reported.empty()) return;
  checkConfig(side.analysis, [&side, &reported](const Finding& finding) {
    if (finding.code && std::binary_search(reported.begin(), reported.end(), *finding.code)) {
      side.findings.emplace(*finding.code, finding);
    }
  });
}

// The findings of both sides about code, those of OLD first.
std::vector<SideFinding> findingsAbout(std::int32_t code, const ComparedSide& before,
                                       const ComparedSide& after) {
  std::vector<SideFinding> found;
  for (const ComparedSide* side : {&before, &after}) {
    const auto range = side->findings.equal_range(code);
    for (auto it = range.first; it != range.second; ++it) {
      found.push_back({&side->side, &it->second});
    }
  }
  return found;
}

class DiffCommand final : public Command {
 public:
  DiffCommand()
      : Command(
            "diff", "the codes whose answers differ between two configuration files",
            {"every answer is the same", "some answer differs (a file that throws is an answer)",
             "a file not opened or not read"}) {}

  void defineOptions(CLI::App& command) override {
    command.add_option("OLD", oldConfig_, "the configuration file in use")->required();
    command.add_option("NEW", newConfig_, "the new configuration file")->required();
    command.add_option("--code", codes_, "a code to compare besides those the files name")
        ->allow_extra_args(false)
        ->type_name("CODE");
    command.add_flag("--json", json_, "print the differences as JSON");
    command.add_flag("--explain", explain_,
                     "name, under each code, the findings of check that concern it");
  }

  // Each file is read once; one that cannot be opened or read is trouble.
  // Without --explain each code is reported as it is found; with it, the
  // codes that differ are kept until check has found what concerns them.
  int run() override {
    const std::vector<std::int32_t> asked = parseCodes(codes_);
    requireStandardInputOnce({oldConfig_, newConfig_});
    const std::unique_ptr<Report> report = reportFor(json_, std::cout);
    auto oldText = readOperand(oldConfig_);
    auto newText = readOperand(newConfig_);
    if (!oldText || !newText) {
      reportUnread(*report, oldText, newText);
      return kExitTrouble;
    }
    ComparedSide before =
        comparedSide(DiffSide{oldConfig_, "OLD", "old"}, analyse(std::move(*oldText)));
    ComparedSide after =
        comparedSide(DiffSide{newConfig_, "NEW", "new"}, analyse(std::move(*newText)));
    report->beginDiff(before.side, after.side);
    DiffSummary summary;
    std::vector<AnswerChange> changes;
    const bool differs = compareAnswers(before, after, asked, summary, [&](AnswerChange&& change) {
      if (explain_) {
        changes.push_back(std::move(change));
      } else {
        report->change(change.code, change.kind, change.was, change.is, change.unseen, nullptr);
      }
    });
    if (explain_) {
      std::vector<std::int32_t> reported;
      reported.reserve(changes.size());
      for (const AnswerChange& change : changes) reported.push_back(change.code);
      keepFindings(before, reported);
      keepFindings(after, reported);
      for (const AnswerChange& change : changes) {
        const std::vector<SideFinding> findings = findingsAbout(change.code, before, after);
        report->change(change.code, change.kind, change.was, change.is, change.unseen, &findings);
      }
    }
    report->endDiff(summary);
    return differs ? kExitFound : kExitSuccess;
  }

 private:
  // Tells each file not read, in the order named; both as several files are.
  void reportUnread(Report& report, const Expected<ConfigText, FileNotRead>& oldText,
                    const Expected<ConfigText, FileNotRead>& newText) const {
    const bool both = !oldText && !newText;
    if (both) report.beginFiles();
    if (!oldText) reportNotRead(report, oldConfig_, oldText.error());
    if (!newText) reportNotRead(report, newConfig_, newText.error());
    if (both) report.endFiles();
  }

  std::string oldConfig_;
  std::string newConfig_;
  std::vector<std::string> codes_;
  bool json_ = false;
  bool explain_ = false;
};

}  // namespace

std::unique_ptr<Command> diffCommand() {
  return std::make_unique<DiffCommand>();
}

}  // namespace pcbnames
