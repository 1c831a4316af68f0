// The bytes of a file saved in another encoding than UTF-8, as Windows
// editors save them, turned into UTF-8 with the same text: strictly, so that
// a byte that the encoding does not allow stops the conversion instead of
// becoming a stand-in character.
#ifndef PCBNAMES_REENCODING_TO_UTF8_H
#define PCBNAMES_REENCODING_TO_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace pcbnames {

enum class SourceEncoding {
  kUtf16,  // UTF-16 in the byte order that its byte-order mark gives
  kUtf16Le,
  kUtf16Be,
  kUtf32,  // UTF-32 in the byte order that its byte-order mark gives
  kUtf32Le,
  kUtf32Be,
  kGb18030,  // GB18030, and so GBK and GB2312, whose text it spells alike
};

struct ReencodingFailure {
  enum class Reason {
    // The bytes from offset on are not valid in the encoding: a byte or
    // sequence that it does not allow, an unpaired surrogate, a code beyond
    // U+10FFFF, or a sequence that the end of the file cuts short.
    kInvalidSequence,
    // UTF-16 or UTF-32 without a byte order named, and no byte-order mark at
    // the start to give one (offset 0).
    kNoByteOrderMark,
    // A byte order named, and the bytes start with the byte-order mark of the
    // other one (offset 0).
    kOppositeByteOrderMark,
  };
  Reason reason;
  std::size_t offset;  // of the first byte that cannot be read
};

// The whole text of bytes, read in the encoding from, as UTF-8, or why it
// cannot be read. A byte-order mark at the start (U+FEFF, which GB18030
// spells 84 31 95 33) is the mark of the old encoding and is dropped: UTF-8
// needs none, and JSON files carry none. Every other character is kept,
// U+0000 and a later U+FEFF included. Gives the same bytes on every
// platform. Safe to call from any number of threads. Throws std::bad_alloc,
// and std::runtime_error where ICU cannot open a converter (an installation
// without its data).
Expected<std::string, ReencodingFailure> toUtf8(std::string_view bytes, SourceEncoding from);

}  // namespace pcbnames

#endif
