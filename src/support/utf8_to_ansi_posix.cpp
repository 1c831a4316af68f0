#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/utf8_to_ansi.h"

namespace pcbtrans {
namespace {

// The character set of the calling thread's locale: its own where uselocale
// set one, else the global locale's. The global locale is asked in place, as
// the C library keeps that safe beside a concurrent setlocale in practice; a
// copy of it (duplocale) races with setlocale replacing its names. The text
// is copied at once, before another setlocale can replace it.
std::string currentCodeset() {
  const locale_t threadLocale = uselocale(static_cast<locale_t>(nullptr));
  // glibc documents nl_langinfo as safe beside other threads, except beside
  // a setlocale, which is the caller's race and corrupts nothing here.
  const char* codeset = threadLocale != LC_GLOBAL_LOCALE
                            ? nl_langinfo_l(CODESET, threadLocale)
                            : nl_langinfo(CODESET);  // NOLINT(concurrency-mt-unsafe)
  return codeset != nullptr ? std::string(codeset) : std::string();
}

bool isUtf8Name(const std::string& codeset) {
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

struct SequenceShape {
  size_t length;  // 0 for a byte that starts no multi-byte sequence
  unsigned char secondLow;
  unsigned char secondHigh;
};

SequenceShape shapeOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

// How many bytes from the lead on fit the shape, at most its length.
size_t fittingPrefix(const unsigned char* text, size_t length, SequenceShape shape) {
  size_t fitting = 1;
  while (fitting < shape.length && fitting < length) {
    const unsigned char next = text[fitting];
    const bool fits = fitting == 1 ? (next >= shape.secondLow && next <= shape.secondHigh)
                                   : (next >= 0x80 && next <= 0xBF);
    if (!fits) break;
    ++fitting;
  }
  return fitting;
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t wellFormedLength(const unsigned char* text, size_t length) {
  if (text[0] < 0x80) return 1;
  const SequenceShape shape = shapeOf(text[0]);
  if (shape.length == 0) return 0;
  return fittingPrefix(text, length, shape) == shape.length ? shape.length : 0;
}

// Whether text, of length bytes, is well-formed UTF-8 throughout. Ill-formed
// bytes name no character, so such a text is no UTF-8 path at all.
bool isWellFormedUtf8(const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t at = 0;
  while (at < length) {
    const size_t good = wellFormedLength(bytes + at, length - at);
    if (good == 0) return false;
    at += good;
  }
  return true;
}

class Converter {
 public:
  explicit Converter(const std::string& codeset) : handle_(iconv_open(codeset.c_str(), "UTF-8")) {}
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as (iconv_t)-1.
  bool valid() const {
    return handle_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // Converts the whole of input, which is well-formed. Fails, so that no partial or
  // substituted conversion is ever used as a path, when iconv fails, and also
  // when the target lacks a character: a stand-in such as "?" is an ordinary
  // file-name character here and could name a file that the caller never meant.
  bool convert(const std::string& input, std::string& output) {
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    return step(&in, &inLeft, output) && flush(output);
  }

 private:
  bool step(char** in, size_t* inLeft, std::string& output) {
    char chunk[256];
    while (*inLeft > 0) {
      char* out = chunk;
      size_t outLeft = sizeof chunk;
      const size_t done = iconv(handle_, in, inLeft, &out, &outLeft);
      const int error = errno;
      output.append(chunk, static_cast<size_t>(out - chunk));
      if (done == static_cast<size_t>(-1) && error != E2BIG) {
        errno = error;
        return false;
      }
    }
    return true;
  }

  bool flush(std::string& output) {
    char chunk[64];
    char* out = chunk;
    size_t outLeft = sizeof chunk;
    if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return false;
    output.append(chunk, static_cast<size_t>(out - chunk));
    return true;
  }

  iconv_t handle_;
};

}  // namespace

std::string utf8ToAnsi(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::string();
  std::string input(text);
  if (!isWellFormedUtf8(input.data(), input.size())) return std::string();
  const std::string codeset = currentCodeset();
  if (isUtf8Name(codeset)) return input;

  Converter converter(codeset);
  std::string output;
  if (!converter.valid() || !converter.convert(input, output)) return std::string();
  // A NUL from the conversion would cut the path short; such a result names
  // no file that the caller meant.
  if (output.find('\0') != std::string::npos) return std::string();
  return output;
}

}  // namespace pcbtrans
