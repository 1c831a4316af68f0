#include "commands/answer_comparison.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "reading/answers.h"
#include "text/screen_traps.h"

namespace pcbnames {
namespace {

// Every code either side names, and the codes asked for, in numeric order:
// each side gives its codes in that order, so they are merged, not sorted.
std::vector<std::int32_t> codesToCompare(const ComparedSide& before, const ComparedSide& after,
                                         const std::vector<std::int32_t>& asked) {
  const std::vector<std::int32_t> was = before.analysis.codes();
  const std::vector<std::int32_t> is = after.analysis.codes();
  std::vector<std::int32_t> sides;
  sides.reserve(was.size() + is.size());
  std::set_union(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(sides));
  std::vector<std::int32_t> extra = asked;
  std::sort(extra.begin(), extra.end());
  extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
  std::vector<std::int32_t> codes;
  codes.reserve(sides.size() + extra.size());
  std::set_union(sides.begin(), sides.end(), extra.begin(), extra.end(), std::back_inserter(codes));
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

// Hands each code of codes whose answers differ, kept in was and read in
// is, counted by kind in summary; skipped is the place of a code read but
// not compared (codes.size() where there is none). Returns whether any
// answer differs.
bool compareEach(const std::vector<std::int32_t>& codes, const KeptAnswers& was, Answers& is,
                 std::size_t skipped, DiffSummary& summary,
                 const std::function<void(AnswerChange&& change)>& each) {
  bool differs = false;
  for (std::size_t place = 0; place < codes.size(); ++place) {
    if (place == skipped) continue;
    Answer after = is.at(place);
    if (was.holds(place, after)) continue;
    Answer before = was.at(place);
    differs = true;
    const char* kind = changeOf(before, after);
    ++summary.counts[kind];
    const UnseenDifference unseen = unseenBetween(before, after);
    each(AnswerChange{codes[place], kind, std::move(before), std::move(after), unseen});
  }
  return differs;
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
  return compareEach(codes, beforeAnswers, afterAnswers, codes.size(), summary, each);
}

KeptSide keptSide(DiffSide side, Analysis analysis, std::vector<std::int32_t> codes) {
  Analysis bytesAlone;
  bytesAlone.failure = std::move(analysis.failure);
  bytesAlone.bytes = std::move(analysis.bytes);
  analysis = Analysis();
  return keptSideOf(std::move(side), bytesAlone, std::move(codes));
}

KeptSide keptSideOf(DiffSide side, const Analysis& analysis, std::vector<std::int32_t> codes) {
  std::optional<Position> failedAt;
  if (analysis.failure) {
    failedAt = analysis.failure->at;
    codes.clear();
  }
  const pcbtrans::ConfigBytes& bytes = analysis.bytes;
  const auto zero = std::lower_bound(codes.begin(), codes.end(), 0);
  const bool comparesZero = zero != codes.end() && *zero == 0;
  if (!comparesZero) codes.insert(zero, 0);
  Answers answers(bytes, codes);
  KeptAnswers kept(answers, codes.size());
  return KeptSide{std::move(side), failedAt, std::move(codes), comparesZero, std::move(kept)};
}

bool compareAnswers(const KeptSide& before, ComparedSide& after, DiffSummary& summary,
                    const std::function<void(AnswerChange&& change)>& each) {
  for (const char* kind : kChangeKinds) summary.counts[kind] = 0;
  const auto zero = static_cast<std::size_t>(
      std::lower_bound(before.codes.begin(), before.codes.end(), 0) - before.codes.begin());
  if (before.failedAt || after.analysis.failure) {
    const Answer was = before.answers.at(zero);
    const Answer is = Answers(after.analysis.bytes, {0}).at(0);
    if (was == is) return false;
    if (before.failedAt) summary.throwing.push_back({&before.side, *before.failedAt, was});
    if (after.analysis.failure) {
      summary.throwing.push_back({&after.side, after.analysis.failure->at, is});
    }
    return true;
  }
  for (const auto& item : after.analysis.entries) {
    if (!std::binary_search(before.codes.begin(), before.codes.end(), item.first)) {
      throw std::logic_error("a code of the later side has no kept answer");
    }
  }
  after.analysis.entries = {};
  Answers afterAnswers(after.analysis.bytes, before.codes);
  const std::size_t skipped = before.comparesZero ? before.codes.size() : zero;
  return compareEach(before.codes, before.answers, afterAnswers, skipped, summary, each);
}

}  // namespace pcbnames
