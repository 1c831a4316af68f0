// How pcbnames prints its findings: as text for people, as JSON for scripts.
#ifndef PCBNAMES_OUTPUT_H
#define PCBNAMES_OUTPUT_H

#include <cstddef>
#include <ostream>
#include <string>

#include "analysis.h"
#include "check.h"
#include "json_writer.h"

namespace pcbnames {

// What several files' reports add up to.
struct CheckTotals {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t codes = 0;
  std::size_t complete = 0;

  void add(const CheckCounts& report) {
    errors += report.errors;
    warnings += report.warnings;
    codes += report.codes;
    complete += report.complete;
  }
};

// The findings of one file as they are found, then its summary line.
CheckCounts printCheck(std::ostream& out, const std::string& file, const Analysis& analysis);
// The summary line of several files.
void printCheckTotal(std::ostream& out, std::size_t files, const CheckTotals& total);
// One file's findings as a JSON object, written as they are found.
CheckCounts printCheckJson(JsonWriter& json, const std::string& file, const Analysis& analysis);
// The members of the totals, in the object that holds several files.
void printCheckTotalJson(JsonWriter& json, const CheckTotals& total);

// Each line starts with linePrefix: the file's name where there are several.
// Every entry is read again from the file's text as it is printed.
void printList(std::ostream& out, const Analysis& analysis, const std::string& linePrefix);
void printListJson(JsonWriter& json, const std::string& file, const Analysis& analysis);

}  // namespace pcbnames

#endif
