#include "defect/first_value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pcbtrans {
namespace {

bool isJsonSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// "false", the longest literal.
constexpr std::size_t kLongestLiteral = 5;

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Whether any byte of word may equal the byte repeated in pattern (a byte
// after a match may read as one too, which only ends the fast loop early).
bool holds(std::uint64_t word, std::uint64_t pattern) {
  const std::uint64_t difference = word ^ pattern;
  return ((difference - kOnes) & ~difference & kHighs) != 0;
}

// The first quote or backslash at or after from, eight bytes at a time (the
// Windows C runtime's memchr goes byte by byte); size when there is none.
std::size_t nextQuoteOrBackslash(const char* text, std::size_t from, std::size_t size) {
  for (; from + sizeof(std::uint64_t) <= size; from += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + from, sizeof word);
    if (holds(word, kOnes * '"') || holds(word, kOnes * '\\')) break;
  }
  for (; from < size; ++from) {
    if (text[from] == '"' || text[from] == '\\') return from;
  }
  return size;
}

// The first byte at or after from that is no space, eight bytes at a time
// over runs of spaces; size when there is none.
std::size_t skipSpaces(const char* text, std::size_t from, std::size_t size) {
  for (; from + sizeof(std::uint64_t) <= size; from += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + from, sizeof word);
    if (word != kOnes * ' ') break;
  }
  while (from < size && isJsonSpace(text[from])) ++from;
  return from;
}

}  // namespace

// The number grammar of JSON, one byte at a time: kEnded at the byte that
// continues no number, which the parser reads, as the byte after a number or
// as the one it fails on.
FirstValueEnd::NumberPart FirstValueEnd::nextNumberPart(NumberPart part, char byte) {
  const bool exponent = byte == 'e' || byte == 'E';
  switch (part) {
    case NumberPart::kMinus:
      if (byte == '0') return NumberPart::kZero;
      return isDigit(byte) ? NumberPart::kInteger : NumberPart::kEnded;
    case NumberPart::kZero:
      if (byte == '.') return NumberPart::kPoint;
      return exponent ? NumberPart::kExponentStart : NumberPart::kEnded;
    case NumberPart::kInteger:
      if (isDigit(byte)) return NumberPart::kInteger;
      if (byte == '.') return NumberPart::kPoint;
      return exponent ? NumberPart::kExponentStart : NumberPart::kEnded;
    case NumberPart::kPoint:
      return isDigit(byte) ? NumberPart::kFraction : NumberPart::kEnded;
    case NumberPart::kFraction:
      if (isDigit(byte)) return NumberPart::kFraction;
      return exponent ? NumberPart::kExponentStart : NumberPart::kEnded;
    case NumberPart::kExponentStart:
      if (byte == '+' || byte == '-') return NumberPart::kExponentSign;
      return isDigit(byte) ? NumberPart::kExponent : NumberPart::kEnded;
    case NumberPart::kExponentSign:
    case NumberPart::kExponent:
      return isDigit(byte) ? NumberPart::kExponent : NumberPart::kEnded;
    case NumberPart::kEnded:
      break;
  }
  return NumberPart::kEnded;
}

bool FirstValueEnd::scanNear(const char* text, std::size_t limit, std::size_t size) {
  limit = std::min(limit, size);
  // Up to the first value's start, one step at a time.
  while (at_ < limit && state_ != State::kFound && state_ != State::kContainer) {
    scan(text, at_ + 1);
  }
  if (state_ != State::kContainer || at_ >= limit) return found();
  constexpr std::size_t kBlock = block_scan::kBlockBytes;
  const std::size_t blocks = (limit - at_ + kBlock - 1) / kBlock;
  const std::size_t wholeBlocks = (size - at_) / kBlock;
  if (scanner_(text, at_, at_ + std::min(blocks, wholeBlocks) * kBlock, container_)) {
    state_ = State::kFound;
  }
  return found();
}

bool FirstValueEnd::scan(const char* text, std::size_t size) {
  while (at_ < size && state_ != State::kFound) {
    const char byte = text[at_];
    switch (state_) {
      case State::kStart:
        // The parser skips a byte-order mark, and fails within its three
        // bytes where they are not one.
        state_ = State::kBeforeValue;
        if (byte == '\xEF') at_ += 3;
        break;
      case State::kBeforeValue:
        if (isJsonSpace(byte)) {
          at_ = skipSpaces(text, at_, size);
          break;
        }
        ++at_;
        if (byte == '{' || byte == '[') {
          state_ = State::kContainer;
          container_ = ContainerScan();
          container_.depth = 1;
        } else if (byte == '"') {
          state_ = State::kRootString;
        } else if (byte == '-' || isDigit(byte)) {
          state_ = State::kNumber;
          number_ = byte == '-'   ? NumberPart::kMinus
                    : byte == '0' ? NumberPart::kZero
                                  : NumberPart::kInteger;
        } else {
          state_ = State::kLiteral;
          literalBytes_ = 1;
        }
        break;
      case State::kContainer:
        if (scanner_(text, at_, size, container_)) state_ = State::kFound;
        break;
      case State::kRootString:
        at_ = nextQuoteOrBackslash(text, at_, size);
        if (at_ == size) break;
        if (text[at_] == '\\') {
          // The escaped byte may lie beyond the bytes read so far.
          at_ += 2;
        } else {
          ++at_;
          state_ = State::kFound;
        }
        break;
      case State::kNumber:
        ++at_;
        number_ = nextNumberPart(number_, byte);
        if (number_ == NumberPart::kEnded) state_ = State::kFound;
        break;
      case State::kLiteral:
        ++at_;
        if (isJsonSpace(byte) || ++literalBytes_ == kLongestLiteral) state_ = State::kFound;
        break;
      case State::kFound:
        break;
    }
  }
  return found();
}

}  // namespace pcbtrans
