#include "defect/first_value.h"

#include <cstdint>
#include <cstring>

namespace pcbtrans {
namespace {

bool isJsonSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Whether any byte of word equals the byte repeated in pattern.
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

// Skips the words of eight bytes from from on that hold no quote and no
// bracket, and returns where the first word that may hold one starts. With
// the case bit set, "[" and "]" read as "{" and "}", and only a quote or a
// control byte 0x02 reads as a quote; the bytes are then looked at one by one.
std::size_t skipPlainWords(const char* text, std::size_t from, std::size_t size) {
  for (; from + sizeof(std::uint64_t) <= size; from += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + from, sizeof word);
    word |= kOnes * 0x20;
    if (holds(word, kOnes * '{') || holds(word, kOnes * '}') || holds(word, kOnes * '"')) break;
  }
  return from;
}

}  // namespace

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
        ++at_;
        if (isJsonSpace(byte)) break;
        if (byte == '{' || byte == '[') {
          state_ = State::kContainer;
          depth_ = 1;
        } else {
          state_ = byte == '"' ? State::kRootString : State::kScalar;
        }
        break;
      case State::kContainer:
        if (byte == ' ') {
          at_ = skipPlainWords(text, at_, size);
          if (at_ < size && text[at_] == ' ') ++at_;
          break;
        }
        ++at_;
        if (byte == '"') {
          state_ = State::kString;
        } else if (byte == '{' || byte == '[') {
          ++depth_;
        } else if ((byte == '}' || byte == ']') && --depth_ == 0) {
          state_ = State::kFound;
        }
        break;
      case State::kString:
      case State::kRootString:
        at_ = nextQuoteOrBackslash(text, at_, size);
        if (at_ == size) break;
        if (text[at_] == '\\') {
          // The escaped byte may lie beyond the bytes read so far.
          at_ += 2;
        } else {
          ++at_;
          state_ = state_ == State::kRootString ? State::kFound : State::kContainer;
        }
        break;
      case State::kScalar:
        ++at_;
        if (isJsonSpace(byte)) state_ = State::kFound;
        break;
      case State::kFound:
        break;
    }
  }
  return found();
}

}  // namespace pcbtrans
