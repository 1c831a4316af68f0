#include "commands/answer_comparison.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "reading/answers.h"

namespace pcbnames {
namespace {

// Every code either side names, and the codes asked for, in numeric order.
std::vector<std::int32_t> codesToCompare(const ComparedSide& before, const ComparedSide& after,
                                         const std::vector<std::int32_t>& asked) {
  std::vector<std::int32_t> codes = asked;
  codes.reserve(asked.size() + before.analysis.entries.size() + after.analysis.entries.size());
  for (const ComparedSide* side : {&before, &after}) {
    for (const auto& item : side->analysis.entries) codes.push_back(item.first);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// Every lookup of a file that does not parse throws alike, so one lookup of
// each side tells whether every answer differs.
bool compareThrowing(const ComparedSide& before, const ComparedSide& after, DiffSummary& summary) {
  const Answer was = Answers(before.bytes, {0}).at(0);
  const Answer is = Answers(after.bytes, {0}).at(0);
  if (was == is) return false;
  for (const auto& [side, answer] : {std::make_pair(&before, was), std::make_pair(&after, is)}) {
    if (side->analysis.failure) {
      summary.throwing.push_back({&side->side, side->analysis.failure->at, answer});
    }
  }
  return true;
}

}  // namespace

ComparedSide comparedSide(DiffSide side, Analysis analysis) {
  // The record of the JSON library's reading holds the first value whole, or
  // reaches past the place where the reading fails: the library's lookups
  // answer on it as on the file.
  pcbtrans::ConfigBytes bytes = pcbtrans::ConfigBytes::ofText(analysis.recordedBytes());
  return ComparedSide{std::move(side), std::move(bytes), std::move(analysis), {}};
}

bool compareAnswers(const ComparedSide& before, const ComparedSide& after,
                    const std::vector<std::int32_t>& asked, DiffSummary& summary,
                    const std::function<void(AnswerChange&& change)>& each) {
  for (const char* kind : kChangeKinds) summary.counts[kind] = 0;
  if (before.analysis.failure || after.analysis.failure) {
    return compareThrowing(before, after, summary);
  }
  const std::vector<std::int32_t> codes = codesToCompare(before, after, asked);
  Answers beforeAnswers(before.bytes, codes);
  Answers afterAnswers(after.bytes, codes);
  bool differs = false;
  for (std::size_t place = 0; place < codes.size(); ++place) {
    Answer was = beforeAnswers.at(place);
    Answer is = afterAnswers.at(place);
    if (was == is) continue;
    differs = true;
    const char* kind = changeOf(was, is);
    ++summary.counts[kind];
    each(AnswerChange{codes[place], kind, std::move(was), std::move(is)});
  }
  return differs;
}

}  // namespace pcbnames
