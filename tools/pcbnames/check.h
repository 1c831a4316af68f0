// The checks of "pcbnames check": the traps of the defect configuration file.
#ifndef PCBNAMES_CHECK_H
#define PCBNAMES_CHECK_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis.h"

namespace pcbnames {

// Errors make lookups throw or give no names at all; warnings change an answer
// or what a screen shows; notes explain and change nothing.
enum class Severity { kError, kWarning, kNote };

// "error", "warning" or "note", as the findings print it.
const char* severityName(Severity severity);

struct Diagnostic {
  Severity severity;
  Position at;
  std::string message;
  // A second place that the diagnostic points at, such as the earlier of two
  // repeated keys.
  std::optional<Position> relatedAt;
  std::string relatedMessage;
  // False for a note about the whole file, which has no place of its own and
  // follows the diagnostics that have one.
  bool placed = true;
  // The code whose entry the diagnostic is about, where it is about one.
  std::optional<std::int32_t> code;
};

struct CheckCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t codes = 0;
  std::size_t complete = 0;
};

struct CheckReport : CheckCounts {
  std::vector<Diagnostic> diagnostics;  // in file order
};

// The codes that lookups find and how many of them are complete, which are
// known before any finding.
CheckCounts codeCounts(const Analysis& analysis);

// Receives each finding as it is found.
using DiagnosticSink = std::function<void(const Diagnostic&)>;

// Hands every finding to sink as it is found, in file order with those about
// the whole file last, and keeps none; returns the counts of all of them.
CheckCounts checkConfig(const Analysis& analysis, const DiagnosticSink& sink);
// Every finding at once.
CheckReport checkConfig(const Analysis& analysis);

}  // namespace pcbnames

#endif
