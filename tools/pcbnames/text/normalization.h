// Unicode normalization form C, by ICU's Normalizer2: the form in which text that
// looks alike is spelled alike (a composed "é" rather than "e" and a
// combining acute accent).
#ifndef PCBNAMES_TEXT_NORMALIZATION_H
#define PCBNAMES_TEXT_NORMALIZATION_H

#include <string>
#include <string_view>

namespace pcbnames {

// Text in normalization form C; ill-formed UTF-8 as it is. Throws
// std::runtime_error where ICU's normalization data cannot be loaded.
std::string normalizedNfc(std::string_view text);

// Whether normalization form C leaves a character alone wherever it stands:
// ASCII, Latin-1 and the other characters below the combining marks, and
// the CJK unified ideographs, of which none composes with a neighbour.
bool neverComposes(char32_t codePoint);

// Whether text is in normalization form C; text of characters that never
// compose is so without asking ICU.
bool isNfc(std::string_view text);

}  // namespace pcbnames

#endif
