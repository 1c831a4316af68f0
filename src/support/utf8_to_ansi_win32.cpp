#include <windows.h>

#include <memory>
#include <sstream>

#include "support/utf8_to_ansi.h"

namespace pcbtrans {

std::string utf8ToAnsi(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::string();
  std::stringstream result;

  // Both conversions run twice, first to measure (the terminator included),
  // then into a zero-filled buffer one element larger than measured.
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  const std::unique_ptr<wchar_t[]> wide(new wchar_t[static_cast<size_t>(wideLength) + 1]());
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.get(), wideLength);

  const int ansiLength =
      WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
  const std::unique_ptr<char[]> ansi(new char[static_cast<size_t>(ansiLength) + 1]());
  WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, ansi.get(), ansiLength, nullptr, nullptr);

  result << ansi.get();
  return result.str();
}

}  // namespace pcbtrans
