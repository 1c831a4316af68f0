#include "reading/encoding_hint.h"

#include <unicode/ucsdet.h>
#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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

// Whether text holds at at a surrogate pair as CESU-8 writes a character
// beyond the BMP: a high and a low surrogate, each encoded as three bytes
// that UTF-8 forbids (ED A0..AF 80..BF, ED B0..BF 80..BF).
bool cesu8PairAt(std::string_view text, std::size_t at) {
  if (at + 6 > text.size()) return false;
  const auto byte = [&](std::size_t offset) {
    return static_cast<unsigned char>(text[at + offset]);
  };
  const auto continuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
  return byte(0) == 0xED && byte(1) >= 0xA0 && byte(1) <= 0xAF && continuation(byte(2)) &&
         byte(3) == 0xED && byte(4) >= 0xB0 && byte(4) <= 0xBF && continuation(byte(5));
}

// The bytes beyond the well-formed UTF-8 of a text, with their places.
struct StrayBytes {
  std::size_t wellFormed = 0;  // characters beyond ASCII
  std::size_t stray = 0;       // bytes that are not UTF-8, and CESU-8's surrogates
  std::size_t surrogates = 0;  // of them, the surrogates of CESU-8's pairs
  std::string shown;           // the first few, with their places
};

StrayBytes strayBytesOf(std::string_view text) {
  constexpr std::size_t kShown = 3;
  StrayBytes found;
  std::size_t line = 1, column = 1;
  const auto stray = [&](unsigned byte) {
    if (++found.stray <= kShown) {
      char place[64];
      std::snprintf(place, sizeof place, "%s0x%02X at %zu:%zu", found.shown.empty() ? "" : ", ",
                    byte, line, column);
      found.shown += place;
    }
  };
  std::size_t at = 0;
  while (at < text.size()) {
    if (cesu8PairAt(text, at)) {
      for (int half = 0; half < 2; ++half) {
        stray(0xED);
        ++found.surrogates;
        column += 3;
      }
      ++found.wellFormed;
      at += 6;
      continue;
    }
    const char32_t c = codePointsOf(text.substr(at, 4)).front();
    if (c >= kIllFormedByte) {
      stray(static_cast<unsigned>(c - kIllFormedByte));
      ++column;
      ++at;
      continue;
    }
    const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (c >= 0x80) ++found.wellFormed;
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      column += length;
    }
    at += length;
  }
  return found;
}

// For text that is UTF-8 but for a few bytes, those bytes with their places:
// where the only such bytes are the surrogates of CESU-8's pairs, however
// many; otherwise where there are at most 8 and at least two well-formed
// characters beyond ASCII for each, so that the text shows itself UTF-8.
std::optional<std::string> strayBytes(std::string_view text) {
  constexpr std::size_t kMostStray = 8;
  const StrayBytes found = strayBytesOf(withoutCutSequence(text));
  if (found.stray == 0) return std::nullopt;
  const bool onlySurrogates = found.surrogates == found.stray;
  if (!onlySurrogates && (found.stray > kMostStray || found.wellFormed < 2 * found.stray)) {
    return std::nullopt;
  }
  return (found.stray == 1 ? "byte " : "bytes ") + found.shown +
         (found.stray > 3 ? " and more" : "");
}

struct DetectorCloser {
  void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// What ICU's charset detector, from its statistics of characters and pairs,
// takes the text to be; empty when it cannot tell.
std::string detectedCharset(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
  if (U_FAILURE(status)) return {};
  ucsdet_setText(detector.get(), text.data(), static_cast<std::int32_t>(text.size()), &status);
  const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
  if (U_FAILURE(status) || match == nullptr) return {};
  const char* name = ucsdet_getName(match, &status);
  return U_SUCCESS(status) && name != nullptr ? name : "";
}

// Whether four bytes of GB18030's four-byte shape encode a character: the
// rest of the BMP (81 30 81 30 to 84 31 A4 39) or the planes beyond it (90 30
// 81 30 to E3 32 9A 35); the converter rejects the others.
bool isGb18030FourByteCharacter(unsigned char b1, unsigned char b2, unsigned char b3,
                                unsigned char b4) {
  const unsigned long linear =
      ((static_cast<unsigned long>(b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 +
      (b4 - 0x30);
  constexpr unsigned long kLastOfTheBmp = 39419;
  constexpr unsigned long kFirstBeyondTheBmp = 189000;
  constexpr unsigned long kLastBeyondTheBmp = kFirstBeyondTheBmp + 0xFFFFF;
  return linear <= kLastOfTheBmp || (linear >= kFirstBeyondTheBmp && linear <= kLastBeyondTheBmp);
}

// For text whose bytes above ASCII all form sequences that GB18030 reads as
// characters, at least one of them, and which is not UTF-8, the length of
// its whole sequences (the last one may be cut short); nothing for other
// text. GBK and code page 936 spell their characters
// alike, but for the lone byte 0x80, the euro sign in code page 936 alone
// (GB18030 spells it A2 E3): in a file of defect names it is far likelier a
// byte of another code page, and re-encoding from every GB name stops at it
// (reencoding/), so a file that holds it is not named GBK.
std::optional<std::size_t> gbkLength(std::string_view text) {
  std::size_t sequences = 0;
  std::size_t i = 0;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead == 0x80 || lead == 0xFF) return std::nullopt;
    if (i + 1 >= text.size()) break;
    const unsigned char second = byte(i + 1);
    if (second >= 0x30 && second <= 0x39) {
      if (i + 3 >= text.size()) break;
      const unsigned char third = byte(i + 2), fourth = byte(i + 3);
      if (third < 0x81 || third > 0xFE || fourth < 0x30 || fourth > 0x39 ||
          !isGb18030FourByteCharacter(lead, second, third, fourth)) {
        return std::nullopt;
      }
      i += 4;
    } else if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) {
      i += 2;
    } else {
      return std::nullopt;
    }
    ++sequences;
  }
  if (sequences == 0) return std::nullopt;
  for (const char32_t c : codePointsOf(text)) {
    if (c >= kIllFormedByte) return i;
  }
  return std::nullopt;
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
  // The detector takes a cut sequence at the end for a byte that GBK does
  // not allow, and so is given the whole ones alone.
  const std::string_view whole = withoutCutSequence(start);
  if (const auto length = gbkLength(whole)) {
    if (detectedCharset(whole.substr(0, *length)) == "GB18030") return unmarked(Form::kGbk);
  }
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
