// Names and paths as a screen shows them: control and invisible characters in
// a visible escaped form, so that no text can break a line or a column, send
// terminal escapes, or hide a difference.
#ifndef PCBNAMES_DISPLAY_H
#define PCBNAMES_DISPLAY_H

#include <string>
#include <string_view>

namespace pcbnames {

// Between double quotes, with JSON's escapes for quotes, backslashes and
// control characters, and \uXXXX for invisible characters.
std::string quoted(std::string_view text);

// For a column of tab-separated output: control characters as \t, \n, \r or
// \xHH (C1 controls as \uXXXX) and the backslash as \\; all else as it is.
std::string visible(std::string_view text);

// Whether text holds a control character (C0, DEL or C1).
bool hasControlCharacter(std::string_view text);

// Whether text is empty or holds only white space and invisible characters.
bool isBlank(std::string_view text);

// The code points of UTF-8 text. An ill-formed byte comes out as 0x110000
// plus its value, which matches no character.
std::u32string codePointsOf(std::string_view text);

// Appends a code point as UTF-8; one of codePointsOf's ill-formed bytes as
// the byte itself.
void appendUtf8(std::string& out, char32_t codePoint);

// Whether a code point shows as nothing or as a mere gap: white space,
// zero-width characters, the byte-order mark.
bool isInvisible(char32_t codePoint);

}  // namespace pcbnames

#endif
