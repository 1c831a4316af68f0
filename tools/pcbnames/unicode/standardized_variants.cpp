#include "standardized_variants.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace pcbnames::unicode {
namespace {

struct VariationSequence {
  char32_t base;
  char32_t selector;
};

bool operator<(const VariationSequence& a, const VariationSequence& b) {
  return std::tie(a.base, a.selector) < std::tie(b.base, b.selector);
}

// Sorted by base, then selector, as the build writes them from Unicode's file.
constexpr VariationSequence kStandardizedVariants[] = {
#include "standardized_variants.inc"
};

}  // namespace

bool isStandardizedVariant(char32_t base, char32_t selector) {
  return std::binary_search(std::begin(kStandardizedVariants), std::end(kStandardizedVariants),
                            VariationSequence{base, selector});
}

}  // namespace pcbnames::unicode
