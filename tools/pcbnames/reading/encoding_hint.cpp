#include "reading/encoding_hint.h"

#include <uchardet/uchardet.h>

#include <cstddef>
#include <cstdio>
#include <utility>

#include "text/utf8.h"

namespace pcbnames {
namespace {

constexpr const char* kSaveAsUtf8 = "; save it as UTF-8";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The byte order in which text reads as UTF-16 that could be JSON: every
// unit a character, surrogates in pairs, no control characters but white
// space, and the first character that is not white space one that opens a
// JSON value. Returns 'L', 'B' or 0.
char utf16Order(std::string_view text) {
  const auto readsAs = [&](bool little) {
    bool opened = false;
    bool expectLow = false;
    for (std::size_t i = 0; i + 1 < text.size() && i < 1024; i += 2) {
      const auto first = static_cast<unsigned char>(text[i]);
      const auto second = static_cast<unsigned char>(text[i + 1]);
      const unsigned unit = little ? first | (second << 8) : (first << 8) | second;
      const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
      if (low != expectLow || (expectLow && high)) return false;
      expectLow = high;
      const bool space = unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r';
      if (unit < 0x20 && !space) return false;
      if (!opened && !space) {
        if (unit != '{' && unit != '[' && unit != '"') return false;
        opened = true;
      }
    }
    return opened;
  };
  if (readsAs(true)) return 'L';
  if (readsAs(false)) return 'B';
  return 0;
}

// The byte order in which text reads as UTF-32 that could be JSON: every
// unit a character, none a control character but white space, at least one.
// Returns 'L', 'B' or 0.
char utf32Order(std::string_view text) {
  const auto readsAs = [&](bool little) {
    std::size_t units = 0;
    for (std::size_t i = 0; i + 3 < text.size() && units < 256; i += 4, ++units) {
      char32_t unit = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const auto byte = static_cast<unsigned char>(text[little ? i + 3 - k : i + k]);
        unit = (unit << 8) | byte;
      }
      const bool space = unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r';
      if ((unit < 0x20 && !space) || unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) {
        return false;
      }
    }
    return units > 0;
  };
  if (readsAs(true)) return 'L';
  if (readsAs(false)) return 'B';
  return 0;
}

// Text without a multi-byte sequence that the end of the bytes read cuts
// short.
std::string_view withoutCutSequence(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.substr(0, text.size() - back) : text;
  }
  return text;
}

// For text that is UTF-8 but for a few stray bytes, far fewer than its
// well-formed characters beyond ASCII: those bytes with their places.
std::optional<std::string> strayBytes(std::string_view text) {
  constexpr std::size_t kMostStray = 8;
  constexpr std::size_t kShown = 3;
  std::size_t wellFormed = 0, stray = 0;
  std::size_t line = 1, column = 1;
  std::string shown;
  for (const char32_t c : codePointsOf(withoutCutSequence(text))) {
    if (c >= kIllFormedByte) {
      if (++stray > kMostStray) return std::nullopt;
      if (stray <= kShown) {
        char place[64];
        std::snprintf(place, sizeof place, "%s0x%02X at %zu:%zu", shown.empty() ? "" : ", ",
                      static_cast<unsigned>(c - kIllFormedByte), line, column);
        shown += place;
      }
      ++column;
      continue;
    }
    if (c >= 0x80) ++wellFormed;
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      column += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
  }
  if (stray == 0 || wellFormed < 2 * stray) return std::nullopt;
  return (stray == 1 ? "byte " : "bytes ") + shown + (stray > kShown ? " and more" : "");
}

// What uchardet, from its statistics of characters and pairs, takes the
// text to be; empty when it cannot tell.
std::string detectedCharset(std::string_view text) {
  const uchardet_t detector = uchardet_new();
  std::string charset;
  if (uchardet_handle_data(detector, text.data(), text.size()) == 0) {
    uchardet_data_end(detector);
    charset = uchardet_get_charset(detector);
  }
  uchardet_delete(detector);
  return charset;
}

// Text whose bytes above ASCII all form GBK or GB18030 sequences, at least
// one of them, and which is not UTF-8. The last sequence may be cut short.
bool looksLikeGbk(std::string_view text) {
  std::size_t sequences = 0;
  std::size_t i = 0;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead == 0x80 || lead == 0xFF) return false;
    if (i + 1 >= text.size()) break;
    const unsigned char second = byte(i + 1);
    if (second >= 0x30 && second <= 0x39) {
      if (i + 3 >= text.size()) break;
      const unsigned char third = byte(i + 2), fourth = byte(i + 3);
      if (third < 0x81 || third > 0xFE || fourth < 0x30 || fourth > 0x39) return false;
      i += 4;
    } else if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) {
      i += 2;
    } else {
      return false;
    }
    ++sequences;
  }
  if (sequences == 0) return false;
  for (const char32_t c : codePointsOf(text)) {
    if (c >= kIllFormedByte) return true;
  }
  return false;
}

}  // namespace

std::optional<EncodingGuess> guessEncoding(std::string_view start, std::string_view jsonMessage) {
  using Form = EncodingGuess::Form;
  const auto marked = [](Form form) { return EncodingGuess{form, true, {}}; };
  const auto unmarked = [](Form form) { return EncodingGuess{form, false, {}}; };
  if (startsWith(start, std::string_view("\xFF\xFE\0\0", 4))) return marked(Form::kUtf32Le);
  if (startsWith(start, std::string_view("\0\0\xFE\xFF", 4))) return marked(Form::kUtf32Be);
  if (startsWith(start, "\xFF\xFE")) return marked(Form::kUtf16Le);
  if (startsWith(start, "\xFE\xFF")) return marked(Form::kUtf16Be);
  switch (utf32Order(start)) {
    case 'L':
      return unmarked(Form::kUtf32Le);
    case 'B':
      return unmarked(Form::kUtf32Be);
    default:
      break;
  }
  switch (utf16Order(start)) {
    case 'L':
      return unmarked(Form::kUtf16Le);
    case 'B':
      return unmarked(Form::kUtf16Be);
    default:
      break;
  }
  if (jsonMessage.find("ill-formed UTF-8 byte") == std::string_view::npos) return std::nullopt;
  if (auto stray = strayBytes(start)) {
    return EncodingGuess{Form::kUtf8WithStrayBytes, false, std::move(*stray)};
  }
  // GBK only where the bytes are GBK's and the statistics of Chinese text
  // make them far more likely GBK than Big5, Shift-JIS, EUC-KR or a Western
  // code page; a file too short to tell is only not UTF-8.
  const std::string_view whole = withoutCutSequence(start);
  if (looksLikeGbk(whole) && detectedCharset(whole) == "GB18030") return unmarked(Form::kGbk);
  return unmarked(Form::kNotUtf8);
}

std::optional<std::string> encodingHint(std::string_view start, std::string_view jsonMessage) {
  using Form = EncodingGuess::Form;
  const auto guess = guessEncoding(start, jsonMessage);
  if (!guess) return std::nullopt;
  const auto unicode = [&guess](const char* form) {
    return std::string("the file is ") + form +
           (guess->byteOrderMark ? ", with a byte-order mark" : ", without a byte-order mark") +
           kSaveAsUtf8;
  };
  switch (guess->form) {
    case Form::kUtf32Le:
      return unicode("UTF-32 little-endian");
    case Form::kUtf32Be:
      return unicode("UTF-32 big-endian");
    case Form::kUtf16Le:
      return unicode("UTF-16 little-endian");
    case Form::kUtf16Be:
      return unicode("UTF-16 big-endian");
    case Form::kUtf8WithStrayBytes:
      return "the file is UTF-8 but for " + guess->strayBytes +
             "; retype what is there in UTF-8 rather than convert the file";
    case Form::kGbk:
      return "the file seems to be in the ANSI code page GBK (GB18030), not UTF-8" +
             std::string(kSaveAsUtf8);
    case Form::kNotUtf8:
      break;
  }
  return "the file is not UTF-8" + std::string(kSaveAsUtf8);
}

}  // namespace pcbnames
