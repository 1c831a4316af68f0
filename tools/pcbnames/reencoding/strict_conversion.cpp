#include "reencoding/strict_conversion.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace pcbnames {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status) || !converter) {
    throw std::runtime_error(std::string("ICU cannot open its converter ") + name + ": " +
                             u_errorName(status));
  }
  return converter;
}

bool isReadingError(UErrorCode status) {
  return status == U_ILLEGAL_CHAR_FOUND || status == U_INVALID_CHAR_FOUND ||
         status == U_TRUNCATED_CHAR_FOUND;
}

}  // namespace

Expected<std::string, std::size_t> convertStrictly(std::string_view bytes,
                                                   const char* converterName) {
  std::string utf8;
  if (bytes.empty()) return utf8;
  // Both converters are the calling thread's own; ICU shares only their
  // read-only tables.
  const Converter from = openConverter(converterName);
  const Converter toUtf8 = openConverter("UTF-8");
  UErrorCode status = U_ZERO_ERROR;
  // Stop at the first byte that the encoding does not define, instead of
  // putting a substitute character in its place.
  ucnv_setToUCallBack(from.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

  UChar pivot[1024];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  char chunk[16384];
  const char* source = bytes.data();
  const char* const sourceEnd = source + bytes.size();
  utf8.reserve(bytes.size() / 2 * 3);
  // ICU's UBool is a signed char: 1 for true.
  UBool reset = 1;
  const UBool flush = 1;
  for (;;) {
    char* target = chunk;
    status = U_ZERO_ERROR;
    ucnv_convertEx(toUtf8.get(), from.get(), &target, chunk + sizeof chunk, &source, sourceEnd,
                   pivot, &pivotSource, &pivotTarget, pivot + sizeof pivot / sizeof pivot[0], reset,
                   flush, &status);
    reset = 0;
    utf8.append(chunk, static_cast<std::size_t>(target - chunk));
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_SUCCESS(status)) return utf8;
    if (!isReadingError(status)) {
      throw std::runtime_error(std::string("ICU cannot convert ") + converterName + ": " +
                               u_errorName(status));
    }
    // The converter has read past the bytes it could not convert, and keeps
    // them: they end where the source now stands.
    char invalid[32];
    std::int8_t length = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(from.get(), invalid, &length, &ignored);
    return fail(static_cast<std::size_t>(source - bytes.data()) - static_cast<std::size_t>(length));
  }
}

}  // namespace pcbnames
