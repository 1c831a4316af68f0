#include "reading/json_check.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pcbnames {
namespace {

// Thrown where the check needs bytes past those read so far, to take up the
// step again from its start once more have come.
struct BytesNeeded {};

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Whether any byte of word is below the byte repeated in limit (bytes of 0x80
// and more aside, which the caller finds by their high bit).
bool holdsBelow(std::uint64_t word, std::uint64_t limit) {
  return ((word - limit) & ~word & kHighs) != 0;
}

bool holdsByte(std::uint64_t word, std::uint64_t pattern) {
  return holdsBelow(word ^ pattern, kOnes);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A byte of a string that needs no look: printable ASCII but quote and
// backslash.
bool isPlain(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only a number with an exponent, or with more integer digits than the
// largest double has, may be too large for a double.
constexpr std::size_t kMostIntegerDigits = 308;

// Whether the value is too large for a double as the JSON library takes it:
// strtod with the locale's decimal point in place of the JSON one.
bool overflows(std::string token) {
  // No other thread runs while a file is read.
  const char point = *std::localeconv()->decimal_point;  // NOLINT(concurrency-mt-unsafe)
  std::replace(token.begin(), token.end(), '.', point);
  return std::isinf(std::strtod(token.c_str(), nullptr));
}

}  // namespace

FirstValueCheck::Outcome FirstValueCheck::check(std::string_view text, bool inputEnded) {
  text_ = text;
  ended_ = inputEnded;
  while (true) {
    const std::size_t start = at_;
    try {
      switch (step()) {
        case Step::kGoOn:
          break;
        case Step::kDone:
          return Outcome::kValid;
        case Step::kFails:
          return Outcome::kMayFail;
      }
    } catch (const BytesNeeded&) {
      // A step changes nothing but where it stands until it has its bytes.
      at_ = start;
      return Outcome::kNeedsMore;
    }
  }
}

// One value's start, or what follows a value: each takes its bytes first and
// then changes the open containers.
FirstValueCheck::Step FirstValueCheck::step() {
  if (!started_) {
    // The JSON library skips a byte-order mark, and fails on a part of one.
    if (has(1) && text_[0] == '\xEF') {
      if (!has(3) || text_.substr(0, 3) != "\xEF\xBB\xBF") return Step::kFails;
      at_ = 3;
    }
    started_ = true;
  }
  if (valueNext_) {
    skipSpace();
    if (!has(1)) return Step::kFails;
    const char c = text_[at_];
    if (c == '{' || c == '[') {
      const char closer = c == '{' ? '}' : ']';
      if (open_.empty()) rootObject_ = c == '{';
      ++at_;
      skipSpace();
      if (!has(1)) return Step::kFails;
      if (text_[at_] == closer) {
        ++at_;
        valueNext_ = false;
      } else {
        if (closer == '}' && !key(open_.empty())) return Step::kFails;
        open_.push_back(closer);
      }
      return Step::kGoOn;
    }
    if (!scalar(open_.empty())) return Step::kFails;
    valueNext_ = false;
    if (open_.empty()) return Step::kDone;
    return Step::kGoOn;
  }
  if (open_.empty()) {
    end_ = at_;
    return Step::kDone;
  }
  skipSpace();
  if (!has(1)) return Step::kFails;
  const char c = text_[at_];
  if (c == ',') {
    ++at_;
    if (open_.back() == '}' && !key(open_.size() == 1)) return Step::kFails;
    valueNext_ = true;
  } else if (c == open_.back()) {
    ++at_;
    open_.pop_back();
  } else {
    return Step::kFails;
  }
  return Step::kGoOn;
}

bool FirstValueCheck::has(std::size_t count) const {
  if (at_ + count <= text_.size()) return true;
  if (!ended_) throw BytesNeeded{};
  return false;
}

void FirstValueCheck::skipSpace() {
  while (has(1) && isSpace(text_[at_])) ++at_;
}

// A member's name and its colon; a root member's name is kept.
bool FirstValueCheck::key(bool root) {
  skipSpace();
  const std::size_t quote = at_;
  if (!has(1) || text_[at_] != '"' || !string()) return false;
  const std::string_view name = text_.substr(quote + 1, at_ - quote - 2);
  skipSpace();
  if (!has(1) || text_[at_] != ':') return false;
  ++at_;
  // Handed over once the step has all its bytes: nothing after it in the
  // step needs more.
  if (root && rootNamesPlain_) {
    if (name.find('\\') != std::string_view::npos) {
      rootNamesPlain_ = false;
    } else if (eachName_) {
      eachName_(quote, name);
    }
  }
  return true;
}

bool FirstValueCheck::scalar(bool root) {
  const char c = text_[at_];
  if (c == '"') {
    if (!string()) return false;
    end_ = at_;
    return true;
  }
  if (c == '-' || isDigit(c)) return number(root);
  for (const std::string_view literal : {"true", "false", "null"}) {
    if (literal[0] != c) continue;
    if (!has(literal.size()) || text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    end_ = at_;
    return true;
  }
  return false;
}

void FirstValueCheck::skipDigits() {
  while (has(1) && isDigit(text_[at_])) ++at_;
}

bool FirstValueCheck::digitNext() const {
  return has(1) && isDigit(text_[at_]);
}

bool FirstValueCheck::number(bool root) {
  const std::size_t first = at_;
  if (text_[at_] == '-') ++at_;
  if (!digitNext()) return false;
  if (text_[at_] == '0') {
    ++at_;
  } else {
    skipDigits();
  }
  const std::size_t integerDigits = at_ - first;
  if (has(1) && text_[at_] == '.') {
    ++at_;
    if (!digitNext()) return false;
    skipDigits();
  }
  bool exponent = false;
  if (has(1) && (text_[at_] == 'e' || text_[at_] == 'E')) {
    exponent = true;
    ++at_;
    if (has(1) && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (!digitNext()) return false;
    skipDigits();
  }
  if ((exponent || integerDigits > kMostIntegerDigits) &&
      overflows(std::string(text_.substr(first, at_ - first)))) {
    return false;
  }
  // The byte after a root number is read too, where there is one.
  if (root) end_ = std::min(at_ + 1, text_.size());
  return true;
}

// Skips bytes that need no look: printable ASCII but quote and backslash.
void FirstValueCheck::skipPlain() {
  constexpr std::uint64_t kSpaces = kOnes * 0x20;
  constexpr std::uint64_t kQuotes = kOnes * '"';
  constexpr std::uint64_t kBackslashes = kOnes * '\\';
  while (at_ + sizeof(std::uint64_t) <= text_.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text_.data() + at_, sizeof word);
    if ((word & kHighs) != 0 || holdsBelow(word, kSpaces) || holdsByte(word, kQuotes) ||
        holdsByte(word, kBackslashes)) {
      return;
    }
    at_ += sizeof word;
  }
}

bool FirstValueCheck::string() {
  const auto* const text = reinterpret_cast<const unsigned char*>(text_.data());
  const std::size_t size = text_.size();
  std::size_t at = at_ + 1;
  while (true) {
    at_ = at;
    skipPlain();
    at = at_;
    while (at < size && isPlain(text[at])) ++at;
    // Ideographs and most other characters of three bytes, in a run.
    while (at + 3 <= size && text[at] >= 0xE1 && text[at] <= 0xEC && isContinuation(text[at + 1]) &&
           isContinuation(text[at + 2])) {
      at += 3;
    }
    at_ = at;
    if (!has(1)) return false;
    const unsigned char c = text[at];
    if (c == '"') {
      at_ = at + 1;
      return true;
    }
    if (c == '\\') {
      if (!escape()) return false;
    } else if (c < 0x20 || (c >= 0x80 && !utf8())) {
      return false;
    }
    at = at_;
  }
}

// Four hexadecimal digits after "\u", or -1.
long FirstValueCheck::hex4() {
  if (!has(4)) return -1;
  long value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int digit = hexValue(text_[at_ + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  at_ += 4;
  return value;
}

bool FirstValueCheck::escape() {
  ++at_;
  if (!has(1)) return false;
  const char c = text_[at_++];
  if (c != '\0' && std::strchr("\"\\/bfnrt", c) != nullptr) return true;
  if (c != 'u') return false;
  const long unit = hex4();
  if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
  if (unit < 0xD800 || unit > 0xDBFF) return true;
  // A high surrogate, which a low one must follow.
  if (!has(2) || text_.substr(at_, 2) != "\\u") return false;
  at_ += 2;
  const long low = hex4();
  return low >= 0xDC00 && low <= 0xDFFF;
}

bool FirstValueCheck::byteIn(std::size_t at, unsigned char low, unsigned char high) const {
  const auto c = static_cast<unsigned char>(text_[at]);
  return c >= low && c <= high;
}

// One well-formed UTF-8 sequence of two to four bytes.
bool FirstValueCheck::utf8() {
  const auto lead = static_cast<unsigned char>(text_[at_]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (!has(2) || !byteIn(at_ + 1, low, high)) return false;
  for (std::size_t i = 2; i < length; ++i) {
    if (!has(i + 1) || !byteIn(at_ + i, 0x80, 0xBF)) return false;
  }
  at_ += length;
  return true;
}

}  // namespace pcbnames
