// Conversion of a UTF-8 path to the narrow encoding that the platform's file
// functions read: the active ANSI code page on Windows, the character set of
// the calling thread's locale elsewhere.
#ifndef PCBTRANS_SRC_SUPPORT_UTF8_TO_ANSI_H
#define PCBTRANS_SRC_SUPPORT_UTF8_TO_ANSI_H

#include <string>

namespace pcbtrans {

// Characters that the target encoding lacks become its default character and
// ill-formed UTF-8 becomes whatever U+FFFD becomes. Returns an empty string
// for a null or empty text and when no conversion is possible.
std::string utf8ToAnsi(const char* text);

}  // namespace pcbtrans

#endif
