// The comparison of what the library answers from two readings, code by
// code: what diff reports, and what fix shows of the answers that its
// repairs change.
#ifndef PCBNAMES_COMMANDS_ANSWER_COMPARISON_H
#define PCBNAMES_COMMANDS_ANSWER_COMPARISON_H

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "findings/finding.h"
#include "output/report.h"
#include "reading/analysis.h"
#include "reading/answers.h"

namespace pcbnames {

// One side of a comparison: a file's reading, whose bytes the lookups read
// (analysis.bytes), and the findings of check kept for the codes reported.
struct ComparedSide {
  DiffSide side;
  Analysis analysis;
  std::multimap<std::int32_t, Finding> findings;  // by the code they concern
};

ComparedSide comparedSide(DiffSide side, Analysis analysis);

// Compares the answers for every code that either side names and every code
// asked, each from one reading of each side's bytes, and hands each code
// whose answers differ to each, in numeric order, counted by kind in
// summary.counts. Where a side throws on every lookup, one lookup of each
// side tells whether every answer differs, and summary.throwing says which
// side throws. Returns whether any answer differs.
bool compareAnswers(const ComparedSide& before, const ComparedSide& after,
                    const std::vector<std::int32_t>& asked, DiffSummary& summary,
                    const std::function<void(AnswerChange&& change)>& each);

// The earlier side of a comparison with its answers kept for the codes to
// compare, so that its reading can be let go before the later side is read.
struct KeptSide {
  DiffSide side;
  std::optional<Position> failedAt;  // where a file that does not parse fails
  // The codes compared, in numeric order, with 0 among them where it is not,
  // whose answer tells whether every answer differs from a file that throws.
  std::vector<std::int32_t> codes;
  bool comparesZero = false;
  KeptAnswers answers;  // of codes
};

// Keeps the answers of analysis for codes (in numeric order); its places
// are let go before its bytes are read, and its bytes once they are.
KeptSide keptSide(DiffSide side, Analysis analysis, std::vector<std::int32_t> codes);
// The same with analysis left to the caller, who may still need its bytes
// afterwards (and may have let its places go).
KeptSide keptSideOf(DiffSide side, const Analysis& analysis, std::vector<std::int32_t> codes);

// compareAnswers with the earlier side kept, for every code kept: each code
// that the later side names must be among them (std::logic_error otherwise).
// The later side's places are let go once that is seen, before its bytes
// are read; its findings are not kept.
bool compareAnswers(const KeptSide& before, ComparedSide& after, DiffSummary& summary,
                    const std::function<void(AnswerChange&& change)>& each);

}  // namespace pcbnames

#endif
