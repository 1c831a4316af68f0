// What a file that the JSON library rejects may be instead of UTF-8 text, as
// Windows editors save it: UTF-16 or UTF-32, the ANSI code page GBK, UTF-8
// with a few stray bytes, or only not UTF-8.
#ifndef PCBNAMES_READING_ENCODING_HINT_H
#define PCBNAMES_READING_ENCODING_HINT_H

#include <optional>
#include <string>
#include <string_view>

namespace pcbnames {

// What the bytes at the start of a file seem to be instead of UTF-8 text.
struct EncodingGuess {
  enum class Form {
    kUtf32Le,
    kUtf32Be,
    kUtf16Le,
    kUtf16Be,
    kGbk,                 // GBK, or GB18030, which spells its text alike
    kUtf8WithStrayBytes,  // UTF-8 but for a few bytes
    kNotUtf8,             // nothing that can be told
  };
  Form form = Form::kNotUtf8;
  bool byteOrderMark = false;  // UTF-16 and UTF-32: the file starts with one
  std::string strayBytes;      // kUtf8WithStrayBytes: "byte 0xE9 at 3:12"
};

// What the bytes at the start of a file seem to be, or nothing when the JSON
// library's error is not about the encoding. An encoding is named only where
// the bytes leave no doubt. jsonMessage is the JSON library's parse error for
// the file.
std::optional<EncodingGuess> guessEncoding(std::string_view start, std::string_view jsonMessage);

// The same as a sentence that says what the bytes look like and what to do.
std::optional<std::string> encodingHint(std::string_view start, std::string_view jsonMessage);

}  // namespace pcbnames

#endif
