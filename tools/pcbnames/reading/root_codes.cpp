#include "reading/root_codes.h"

#include <algorithm>
#include <utility>

namespace pcbnames {

void RootCodes::add(std::int32_t code, std::size_t offset) {
  if (!codes_.empty() && codes_.back().code == code) {
    codes_.back().offset = offset;
    ++codes_.back().occurrences;
    return;
  }
  // Before the array grows, merge repeats, unless half of it is new since
  // the last merge: each member is merged a few times at most.
  if (codes_.size() == codes_.capacity() && codes_.size() >= 2 * compacted_) compact();
  codes_.push_back(CodeOffset{code, offset, 1});
}

std::vector<CodeOffset> RootCodes::take() {
  compact();
  compacted_ = 0;
  return std::move(codes_);
}

void RootCodes::compact() {
  const auto byCode = [](const CodeOffset& a, const CodeOffset& b) { return a.code < b.code; };
  // Stable, so that the members of a code stay in file order.
  if (!std::is_sorted(codes_.begin(), codes_.end(), byCode)) {
    std::stable_sort(codes_.begin(), codes_.end(), byCode);
  }
  auto kept = codes_.begin();
  for (auto next = codes_.begin(); next != codes_.end(); ++next) {
    if (kept != codes_.begin() && (kept - 1)->code == next->code) {
      (kept - 1)->offset = next->offset;
      (kept - 1)->occurrences += next->occurrences;
    } else {
      *kept++ = *next;
    }
  }
  codes_.erase(kept, codes_.end());
  compacted_ = codes_.size();
}

}  // namespace pcbnames
