#include <windows.h>

#include <memory>
#include <sstream>

#include "support/utf8_to_ansi.h"

namespace pcbtrans {

std::string utf8ToAnsi(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::string();
  std::stringstream result;

  // Both conversions run twice, first to measure (the terminator included),
  // then into a zero-filled buffer one element larger than measured. An
  // ill-formed sequence fails the conversion instead of becoming U+FFFD.
  const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (wideLength == 0) return std::string();
  const std::unique_ptr<wchar_t[]> wide(new wchar_t[static_cast<size_t>(wideLength) + 1]());
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.get(), wideLength);

  // Where the active code page is UTF-8 the conversion is the identity, and
  // the flags below are invalid for it.
  if (GetACP() == CP_UTF8) return std::string(text);

  // Without WC_NO_BEST_FIT_CHARS a character that the code page lacks becomes
  // a look-alike that it has (a soft hyphen a "-"), and with it the default
  // character "?": either can name a file that the caller never meant, so a
  // text that needs one converts to nothing.
  BOOL usedDefault = FALSE;
  const int ansiLength = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.get(), -1, nullptr,
                                             0, nullptr, &usedDefault);
  if (ansiLength == 0 || usedDefault) return std::string();
  const std::unique_ptr<char[]> ansi(new char[static_cast<size_t>(ansiLength) + 1]());
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.get(), -1, ansi.get(), ansiLength, nullptr,
                      &usedDefault);
  if (usedDefault) return std::string();

  result << ansi.get();
  return result.str();
}

}  // namespace pcbtrans
