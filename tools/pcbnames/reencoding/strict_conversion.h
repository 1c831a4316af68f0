// Bytes in one encoding read into UTF-8 by ICU's converters (ucnv), strictly:
// the first byte or sequence that the encoding does not allow stops the
// conversion instead of becoming a stand-in character. Linux takes Debian's
// ICU; the Windows build an ICU cross-built from the same source package,
// with the same converter data (scripts/cross-icu), so both give the same
// text. The converter of Windows itself (code page 54936) is not used: it
// follows Microsoft's tables, and Wine lacks it, so its text could not be
// tested against Linux's.
#ifndef PCBNAMES_REENCODING_STRICT_CONVERSION_H
#define PCBNAMES_REENCODING_STRICT_CONVERSION_H

#include <cstddef>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace pcbnames {

// The text of bytes in the encoding that ICU names converterName
// ("UTF-16LE", "UTF-32BE", "gb18030"), as UTF-8, every character kept, a
// U+FEFF at the start included; or the offset of the first byte that is not
// valid there (a byte or sequence that the encoding does not define, an
// unpaired surrogate, a code beyond U+10FFFF, or a sequence cut short at the
// end). Throws std::runtime_error where ICU cannot open the converter.
Expected<std::string, std::size_t> convertStrictly(std::string_view bytes,
                                                   const char* converterName);

}  // namespace pcbnames

#endif
