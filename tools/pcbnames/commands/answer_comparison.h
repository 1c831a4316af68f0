// The comparison of what the library answers from two readings, code by
// code: what diff reports, and what fix shows of the answers that its
// repairs change.
#ifndef PCBNAMES_COMMANDS_ANSWER_COMPARISON_H
#define PCBNAMES_COMMANDS_ANSWER_COMPARISON_H

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "findings/finding.h"
#include "output/report.h"
#include "reading/analysis.h"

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

}  // namespace pcbnames

#endif
