#include "reading/codes.h"

#include <climits>
#include <cstdint>

namespace pcbnames {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The code of a sign and at most ten decimal digits, where it lies within
// 32 bits.
std::optional<std::int32_t> codeOf(bool negative, std::string_view digits) {
  std::int64_t magnitude = 0;
  for (const char digit : digits) magnitude = magnitude * 10 + (digit - '0');
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

bool isDecimalDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

std::optional<std::int32_t> parseCodeArgument(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  const bool signed_ = negative || (!text.empty() && text[0] == '+');
  std::string_view digits = signed_ ? text.substr(1) : text;
  if (!isDecimalDigits(digits)) return std::nullopt;
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  // Ten digits hold every 32-bit value; the sign decides the range.
  if (digits.size() > 10) return std::nullopt;
  return codeOf(negative, digits);
}

std::optional<std::int32_t> codeOfKey(std::string_view key) {
  // The key text of a code is its decimal digits, a minus before a negative
  // one, without a leading zero (pcbtrans::defectKey).
  const bool negative = !key.empty() && key[0] == '-';
  const std::string_view digits = negative ? key.substr(1) : key;
  if (!isDecimalDigits(digits) || digits.size() > 10) return std::nullopt;
  if (digits[0] == '0' && (digits.size() > 1 || negative)) return std::nullopt;
  return codeOf(negative, digits);
}

}  // namespace pcbnames
