// What a file that the JSON library rejects may be instead of UTF-8 text, as
// Windows editors save it: UTF-16 or UTF-32, or the ANSI code page (GBK).
#ifndef PCBNAMES_ENCODING_HINT_H
#define PCBNAMES_ENCODING_HINT_H

#include <optional>
#include <string>
#include <string_view>

namespace pcbnames {

// A sentence that says what the bytes at the start of a file look like and
// what to do, or nothing when they do not look like another encoding.
// jsonMessage is the JSON library's parse error for the file.
std::optional<std::string> encodingHint(std::string_view start, std::string_view jsonMessage);

}  // namespace pcbnames

#endif
