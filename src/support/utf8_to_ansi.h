// Conversion of a UTF-8 path to the narrow encoding that the platform's file
// functions read: the active ANSI code page on Windows, the character set of
// the calling thread's locale elsewhere.
#ifndef PCBTRANS_SRC_SUPPORT_UTF8_TO_ANSI_H
#define PCBTRANS_SRC_SUPPORT_UTF8_TO_ANSI_H

#include <string>

namespace pcbtrans {

// Converts exactly or not at all. A text that is not well-formed UTF-8, or
// that holds a character the target encoding lacks, converts to an empty
// string: any stand-in (U+FFFD, a default character such as "?", a best-fit
// look-alike such as "-" for a soft hyphen) could name a file that the caller
// never meant, while an empty path opens no file. Where the target encoding is
// UTF-8 itself, a well-formed text converts to the same bytes. A null or empty
// text also gives an empty string.
std::string utf8ToAnsi(const char* text);

}  // namespace pcbtrans

#endif
