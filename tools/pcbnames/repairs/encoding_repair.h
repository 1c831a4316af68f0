// The encoding of a file that the JSON library does not read as UTF-8, as
// fix takes it: converted to UTF-8 where it is certain, or where
// --from-encoding names it, and otherwise left, with the encodings it could
// be.
#ifndef PCBNAMES_REPAIRS_ENCODING_REPAIR_H
#define PCBNAMES_REPAIRS_ENCODING_REPAIR_H

#include <optional>
#include <string>

#include "reading/analysis.h"
#include "reencoding/to_utf8.h"
#include "repairs/repair.h"

namespace pcbnames {

struct EncodingRepair {
  Finding repair;    // the re-encoding made (fixed), or why it was left
  std::string utf8;  // the text converted, where it was made
};

// For original, whose reading (analysis) failed with a parse error: nothing
// where the error is no matter of the encoding and none is named. An
// encoding is certain where the bytes start with its byte-order mark, or
// where check names it (UTF-16 or UTF-32 without a mark, GBK) and the whole
// file converts and then reads as JSON; either way every byte of the file
// must convert. named, from --from-encoding, is taken as given, as far as
// every byte converts.
std::optional<EncodingRepair> repairEncoding(const std::string& original, const Analysis& analysis,
                                             std::optional<SourceEncoding> named);

// For a file that reads as UTF-8 already: what is left where named would
// read its bytes as other text, and nothing where it would read them alike
// (ASCII, in GB18030).
std::optional<Finding> unneededEncoding(const std::string& original, SourceEncoding named);

}  // namespace pcbnames

#endif
