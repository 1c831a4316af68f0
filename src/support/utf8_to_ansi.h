// Conversion of a UTF-8 path to the narrow encoding that the platform's file
// functions read: the active ANSI code page on Windows, the character set of
// the calling thread's locale elsewhere.
#ifndef PCBTRANS_SRC_SUPPORT_UTF8_TO_ANSI_H
#define PCBTRANS_SRC_SUPPORT_UTF8_TO_ANSI_H

#include <string>

namespace pcbtrans {

// Ill-formed UTF-8 becomes whatever U+FFFD becomes. On Windows a character
// that the code page lacks becomes its default character, which no file name
// can hold; elsewhere the default character could name a file, so such a text
// converts to nothing. Returns an empty string for a null or empty text and
// whenever no faithful conversion is possible: an empty path opens no file.
std::string utf8ToAnsi(const char* text);

}  // namespace pcbtrans

#endif
