// UTF-8 text as code points, and back: what every reading, check and escape
// of a name goes by. Ill-formed bytes are kept, one by one, so that no text
// is lost on the way.
#ifndef PCBNAMES_TEXT_UTF8_H
#define PCBNAMES_TEXT_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

namespace pcbnames {

// The code point that stands for the first ill-formed byte; such a byte b
// comes out as kIllFormedByte + b, which matches no character.
constexpr char32_t kIllFormedByte = 0x110000;

// The code points of UTF-8 text, an ill-formed byte as above.
std::u32string codePointsOf(std::string_view text);

// The length of the well-formed UTF-8 sequence of one character at the start
// of text (no overlong form, surrogate or code point beyond U+10FFFF), or 0.
std::size_t characterLength(std::string_view text);

// Appends a code point as UTF-8; one of codePointsOf's ill-formed bytes as
// the byte itself.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace pcbnames

#endif
