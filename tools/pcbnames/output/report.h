// What the commands print on standard output, as the events of a run in the
// order they happen. Each output form has one writer of them: TextReport for
// people (text_report.h), JsonReport for scripts (json_report.h); a command
// says what happened, its writer decides how it looks.
#ifndef PCBNAMES_OUTPUT_REPORT_H
#define PCBNAMES_OUTPUT_REPORT_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "findings/finding.h"
#include "reading/answers.h"
#include "reading/config_source.h"
#include "reading/located_reader.h"
#include "repairs/repair.h"

namespace pcbnames {

// What check found in one file, or in several together.
struct CheckSummary {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t codes = 0;      // that lookups find
  std::size_t complete = 0;   // of them, named in both languages
  std::size_t notOpened = 0;  // files
  std::size_t notRead = 0;    // files opened

  void add(const CheckSummary& other) {
    errors += other.errors;
    warnings += other.warnings;
    codes += other.codes;
    complete += other.complete;
    notOpened += other.notOpened;
    notRead += other.notRead;
  }
};

// One side of diff: the file in use (OLD) or the new one (NEW).
struct DiffSide {
  std::string path;
  const char* label;  // "OLD" or "NEW"
  const char* name;   // "old" or "new"
};

// A finding that --explain shows under a code, with its side.
struct SideFinding {
  const DiffSide* side;
  const Finding* finding;
};

// A side whose every lookup throws: where its reading failed, and what it
// throws.
struct ThrowingFile {
  const DiffSide* side;
  Position at;
  Answer answer;
};

// The languages in which two answers' names differ only in what a screen
// does not show (looksAlikeOnScreen).
struct UnseenDifference {
  bool english = false;
  bool chinese = false;
};

// A code whose answers differ, with the kind of change from was to is, and
// in which languages its names differ only in what a screen does not show.
struct AnswerChange {
  std::int32_t code;
  const char* kind;
  Answer was;
  Answer is;
  UnseenDifference unseen;
};

struct DiffSummary {
  std::map<std::string, std::size_t> counts;  // by kind of change, every kind
  std::vector<ThrowingFile> throwing;
};

// Who owns a file that fix wrote ("user:group", names where the system
// knows them), where that is not who owned the file it replaced: only a
// privileged process may give a file away.
struct OwnerChange {
  std::string now;
  std::string before;
};

// What fix did with a file: its repairs, and where something was repaired the
// answers that change, as diff compares them, and what was written.
struct FixOutcome {
  std::string file;
  std::vector<Finding> repairs;  // the file's encoding first, then in file order
  // check's errors and warnings in the result of kinds that fix does not
  // repair, which count as left beside the repairs left.
  std::size_t unrepaired = 0;
  bool changed = false;  // something was repaired
  // The answers of the file and of the repaired one, where changed.
  const DiffSide* before = nullptr;
  const DiffSide* after = nullptr;
  std::vector<AnswerChange> changes;
  DiffSummary diff;
  // Where the repaired file goes (-o OUT, or the file itself with
  // --in-place), and the original's backup; nothing without either.
  std::optional<std::string> output;
  std::optional<std::string> backup;
  bool dryRun = false;
  bool written = false;
  // Where the written file did not keep its owner; never on Windows, where
  // a file's owner is not compared.
  std::optional<OwnerChange> owner;
};

class Report {
 public:
  Report() = default;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  virtual ~Report() = default;

  // Several files follow, each one's part as if it were alone.
  virtual void beginFiles() = 0;
  // The end of list's several files.
  virtual void endFiles() = 0;
  // The end of check's several files, with what they add up to, the files
  // that could not be read among them.
  virtual void endCheckedFiles(std::size_t files, const CheckSummary& total) = 0;
  // check or list: a file that could not be opened or read, in its place
  // among the files (the message is on standard error).
  virtual void unread(const std::string& file, const FileNotRead& error) = 0;

  // check: a file's findings as they are found, between what is known of
  // its codes before any finding and its summary.
  virtual void beginCheck(const std::string& file, const CheckSummary& codes) = 0;
  virtual void finding(const std::string& file, const Finding& finding) = 0;
  virtual void endCheck(const std::string& file, const CheckSummary& summary) = 0;

  // list: every code that lookups find, in numeric order, with the line of
  // its entry and the library's answer.
  virtual void beginList(const std::string& file) = 0;
  virtual void listed(const std::string& file, std::int32_t code, std::size_t line,
                      const AnsweredEntry& entry) = 0;
  virtual void endList(const std::string& file) = 0;

  // diff: each code whose answers differ, in numeric order, with the
  // findings behind it where --explain asks for them, then the summary.
  // unseen tells in which languages the names differ only in what a screen
  // does not show.
  virtual void beginDiff(const DiffSide& before, const DiffSide& after) = 0;
  virtual void change(std::int32_t code, const char* kind, const Answer& was, const Answer& is,
                      const UnseenDifference& unseen, const std::vector<SideFinding>* findings) = 0;
  virtual void endDiff(const DiffSummary& summary) = 0;

  // fix: everything at once, once the file is written, so that each form
  // lays it out in its own order; the answers as diff writes them.
  virtual void fixed(const FixOutcome& outcome) = 0;
};

}  // namespace pcbnames

#endif
