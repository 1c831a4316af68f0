// The standardized variation sequences of Unicode's StandardizedVariants.txt
// (mathematical symbols, Myanmar, Phags-pa, Manichaean, Mongolian, the CJK
// compatibility ideographs, …): a base character and the variation selector
// after it that asks for one of its defined forms.
#ifndef PCBNAMES_UNICODE_STANDARDIZED_VARIANTS_H
#define PCBNAMES_UNICODE_STANDARDIZED_VARIANTS_H

namespace pcbnames::unicode {

// Whether base followed by selector is a standardized variation sequence.
bool isStandardizedVariant(char32_t base, char32_t selector);

}  // namespace pcbnames::unicode

#endif
