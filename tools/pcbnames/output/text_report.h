// The text form of every command's output: tab-separated lines of names,
// compiler-style "file:line:column: severity: message [kind]" lines of
// findings, and one summary line, with names and paths shown escaped
// (display.h) so that none breaks a line or a column.
#ifndef PCBNAMES_OUTPUT_TEXT_REPORT_H
#define PCBNAMES_OUTPUT_TEXT_REPORT_H

#include <cstdint>
#include <ostream>
#include <string>

#include "output/report.h"

namespace pcbnames {

// "severity: message [kind]", as a finding's line ends after its place.
std::string findingText(const Finding& finding);

// "fixed: message [kind]" or "left: ...", as a repair's line ends after its
// place.
std::string repairText(const Finding& repair);

// "file:line:column", a place that editors take.
std::string placeIn(const std::string& file, Position at);

class TextReport final : public Report {
 public:
  explicit TextReport(std::ostream& out) : out_(out) {}

  // The names of a status or defect code: code, English, Chinese.
  void names(std::int32_t code, const std::string& english, const std::string& chinese);

  void beginFiles() override { several_ = true; }
  void endFiles() override {}
  void endCheckedFiles(std::size_t files, const CheckSummary& total) override;
  void unread(const std::string&, const FileNotRead&) override {}

  void beginCheck(const std::string&, const CheckSummary&) override {}
  void finding(const std::string& file, const Finding& finding) override;
  void endCheck(const std::string& file, const CheckSummary& summary) override;

  void beginList(const std::string&) override {}
  void listed(const std::string& file, std::int32_t code, std::size_t line,
              const AnsweredEntry& entry) override;
  void endList(const std::string&) override {}

  void beginDiff(const DiffSide& before, const DiffSide& after) override;
  void change(std::int32_t code, const char* kind, const Answer& was, const Answer& is,
              const UnseenDifference& unseen, const std::vector<SideFinding>* findings) override;
  void endDiff(const DiffSummary& summary) override;

  void fixed(const FixOutcome& outcome) override;

 private:
  void answers(const Answer& was, const Answer& is, const UnseenDifference& unseen);
  void summary(const CheckSummary& summary);
  // Writes line_, a whole line, and empties it.
  void writeLine();

  std::ostream& out_;
  std::string line_;  // the line being made
  bool several_ = false;
  const DiffSide* before_ = nullptr;
  const DiffSide* after_ = nullptr;
};

}  // namespace pcbnames

#endif
