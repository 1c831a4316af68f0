#include "commands/answer_comparison.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "reading/answers.h"
#include "text/screen_traps.h"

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
  const Answer was = Answers(before.analysis.bytes, {0}).at(0);
  const Answer is = Answers(after.analysis.bytes, {0}).at(0);
  if (was == is) return false;
  for (const auto& [side, answer] : {std::make_pair(&before, was), std::make_pair(&after, is)}) {
    if (side->analysis.failure) {
      summary.throwing.push_back({&side->side, side->analysis.failure->at, answer});
    }
  }
  return true;
}

// Whether two names differ only in what a screen does not show.
bool differUnseen(const std::string& was, const std::string& is) {
  return looksAlikeOnScreen(was, is) || (was != is && showsNothing(was) && showsNothing(is));
}

// The languages in which two answers' names differ only in what a screen
// does not show.
UnseenDifference unseenBetween(const Answer& was, const Answer& is) {
  if (was.threw || is.threw) return {};
  return {differUnseen(was.english, is.english), differUnseen(was.chinese, is.chinese)};
}

}  // namespace

ComparedSide comparedSide(DiffSide side, Analysis analysis) {
  return ComparedSide{std::move(side), std::move(analysis), {}};
}

bool compareAnswers(const ComparedSide& before, const ComparedSide& after,
                    const std::vector<std::int32_t>& asked, DiffSummary& summary,
                    const std::function<void(AnswerChange&& change)>& each) {
  for (const char* kind : kChangeKinds) summary.counts[kind] = 0;
  if (before.analysis.failure || after.analysis.failure) {
    return compareThrowing(before, after, summary);
  }
  const std::vector<std::int32_t> codes = codesToCompare(before, after, asked);
  // The earlier side's answers are kept and its reading let go before the
  // later side is read, so that one reading is held at a time.
  const KeptAnswers beforeAnswers = [&] {
    Answers answers(before.analysis.bytes, codes);
    return KeptAnswers(answers, codes.size());
  }();
  Answers afterAnswers(after.analysis.bytes, codes);
  bool differs = false;
  for (std::size_t place = 0; place < codes.size(); ++place) {
    Answer was = beforeAnswers.at(place);
    Answer is = afterAnswers.at(place);
    if (was == is) continue;
    differs = true;
    const char* kind = changeOf(was, is);
    ++summary.counts[kind];
    const UnseenDifference unseen = unseenBetween(was, is);
    each(AnswerChange{codes[place], kind, std::move(was), std::move(is), unseen});
  }
  return differs;
}

}  // namespace pcbnames
