#include "reading/located_reader.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "text/utf8.h"

namespace pcbnames {

PositionCounter::PositionCounter(std::string_view text, std::size_t offset, Position at)
    : text_(text), counted_(offset), line_(at.line), lineStart_(offset - (at.column - 1)) {}

Position PositionCounter::at(std::size_t offset) {
  if (offset < counted_) {
    counted_ = 0;
    line_ = 1;
    lineStart_ = 0;
  }
  const char* text = text_.data();
  for (std::size_t from = counted_; from < offset;) {
    const void* found = std::memchr(text + from, '\n', offset - from);
    if (found == nullptr) break;
    from = static_cast<std::size_t>(static_cast<const char*>(found) - text) + 1;
    ++line_;
    lineStart_ = from;
  }
  counted_ = offset;
  return {line_, offset - lineStart_ + 1};
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::kObject:
      return "object";
    case Kind::kArray:
      return "array";
    case Kind::kString:
      return "string";
    case Kind::kNumber:
      return "number";
    case Kind::kBoolean:
      return "boolean";
    case Kind::kNull:
      break;
  }
  return "null";
}

namespace {

// Thrown inside the reader to stop at the first overflowing number, where the
// JSON library stops too.
struct OverflowFound {};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a JSON number as the JSON library reads it: strtod with the
// locale's decimal point in place of the JSON one, so that the number reads
// the same under every locale.
double valueOf(std::string token) {
  // No other thread runs while a file is read.
  const char point = *std::localeconv()->decimal_point;  // NOLINT(concurrency-mt-unsafe)
  std::replace(token.begin(), token.end(), '.', point);
  return std::strtod(token.c_str(), nullptr);
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

bool holdsByte(std::uint64_t word, std::uint64_t pattern) {
  const std::uint64_t difference = word ^ pattern;
  return ((difference - kOnes) & ~difference & kHighs) != 0;
}

// The first quote or backslash at or after from, eight bytes at a time; size
// when there is none.
std::size_t nextQuoteOrBackslash(std::string_view text, std::size_t from) {
  for (; from + sizeof(std::uint64_t) <= text.size(); from += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + from, sizeof word);
    if (holdsByte(word, kOnes * '"') || holdsByte(word, kOnes * '\\')) break;
  }
  for (; from < text.size(); ++from) {
    if (text[from] == '"' || text[from] == '\\') return from;
  }
  return text.size();
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text), places_(text) {
    // The mark counts in the columns of line 1, as in the JSON library's messages.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") index_ = 3;
  }

  // Starts at a place already known, such as a member read before.
  Reader(std::string_view text, std::size_t offset, Position at)
      : text_(text), index_(offset), places_(text, offset, at) {}

  // Hands over each member of a root object with its value read down to
  // keep levels of members.
  LocatedRoot read(const MemberVisitor& each, int keep) {
    try {
      skipSpace();
      root_.at = here();
      root_.offset = index_;
      if (peek() == '{') {
        root_.kind = Kind::kObject;
        readEachMember(keep, [&each](Member&& member) { each(std::move(member)); });
      } else {
        root_.kind = readValue(0).kind;
      }
      root_.end = index_;
      skipSpace();
      if (index_ < text_.size()) root_.trailing = here();
    } catch (const OverflowFound&) {
    }
    return root_;
  }

  // A member of the root, with the members of its entry.
  Member readRootMember() { return readMember(1); }

 private:
  Position here() { return places_.at(index_); }
  bool atEnd() const { return index_ >= text_.size(); }
  char peek() {
    if (atEnd()) fail("unexpected end of text");
    return text_[index_];
  }

  void advance() { ++index_; }

  void expect(char c) {
    if (peek() != c) fail("unexpected character");
    advance();
  }

  [[noreturn]] void fail(const char* what) {
    const Position at = here();
    throw std::runtime_error(std::string(what) + " at line " + std::to_string(at.line) +
                             ", column " + std::to_string(at.column));
  }

  void skipSpace() {
    while (!atEnd()) {
      const char c = text_[index_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      advance();
    }
  }

  // Keeps the members of objects down to keep levels below this value.
  Node readValue(int keep) {
    skipSpace();
    Node node;
    node.at = here();
    node.offset = index_;
    const char c = peek();
    if (c == '{') {
      node.kind = Kind::kObject;
      if (keep > 0) {
        // An entry has its two names, most often: room for them at once,
        // rather than the array growing for the second.
        readEachMember(keep - 1, [&node](Member&& member) {
          if (node.members.empty()) node.members.reserve(2);
          node.members.push_back(std::move(member));
        });
      } else {
        skipValue();
      }
    } else if (c == '[') {
      node.kind = Kind::kArray;
      skipValue();
    } else if (c == '"') {
      node.kind = Kind::kString;
      node.text = readString();
    } else if (c == '-' || isDigit(c)) {
      node.kind = Kind::kNumber;
      readNumber();
    } else {
      node.kind = c == 'n' ? Kind::kNull : Kind::kBoolean;
      skipLiteral();
    }
    node.end = index_;
    return node;
  }

  // One member of an object, whose value keeps members down to keep levels.
  Member readMember(int keep) {
    skipSpace();
    Member member;
    member.at = here();
    member.offset = index_;
    member.name = readString();
    member.nameEnd = index_;
    skipSpace();
    expect(':');
    member.value = readValue(keep);
    return member;
  }

  // Calls each for every member of the object that starts here.
  template <typename Each>
  void readEachMember(int keep, Each&& each) {
    expect('{');
    skipSpace();
    if (peek() == '}') {
      advance();
      return;
    }
    while (true) {
      each(readMember(keep));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      expect('}');
      return;
    }
  }

  // Skips one value of any depth without recursion.
  void skipValue() {
    long depth = 0;
    do {
      skipSpace();
      const char c = peek();
      if (c == '{' || c == '[') {
        ++depth;
        advance();
      } else if (c == '}' || c == ']') {
        --depth;
        advance();
      } else if (c == ',' || c == ':') {
        advance();
      } else if (c == '"') {
        skipString();
      } else if (c == '-' || isDigit(c)) {
        readNumber();
      } else {
        skipLiteral();
      }
    } while (depth > 0);
  }

  // Exactly true, false or null: what follows is not part of the value.
  void skipLiteral() {
    const char c = peek();
    const std::string_view literal = c == 't' ? "true" : c == 'f' ? "false" : "null";
    for (const char expected : literal) expect(expected);
  }

  // Skips digits; returns how many.
  std::size_t skipDigits() {
    const std::size_t first = index_;
    while (!atEnd() && isDigit(text_[index_])) advance();
    return index_ - first;
  }

  void readNumber() {
    const std::size_t first = index_;
    // As the grammar has it, so that "0123" ends after its "0".
    if (peek() == '-') advance();
    std::size_t integerDigits = 1;
    if (peek() == '0') {
      advance();
    } else {
      integerDigits = skipDigits();
    }
    if (!atEnd() && text_[index_] == '.') {
      advance();
      skipDigits();
    }
    bool exponent = false;
    if (!atEnd() && (text_[index_] == 'e' || text_[index_] == 'E')) {
      exponent = true;
      advance();
      if (peek() == '+' || peek() == '-') advance();
      skipDigits();
    }
    // Only an exponent, or more integer digits than the largest double has,
    // can make a number too large for one.
    constexpr std::size_t kMostIntegerDigits = 308;
    if (!exponent && integerDigits <= kMostIntegerDigits) return;
    if (std::isinf(valueOf(std::string(text_.substr(first, index_ - first))))) {
      root_.overflowAt = places_.at(first);
      throw OverflowFound{};
    }
  }

  // Moves to the next quote or backslash of a string; fails at the end of
  // the text.
  void toQuoteOrBackslash() {
    index_ = nextQuoteOrBackslash(text_, index_);
    if (atEnd()) fail("unexpected end of text");
  }

  void skipString() {
    expect('"');
    while (true) {
      toQuoteOrBackslash();
      if (text_[index_] == '"') break;
      index_ += 2;
    }
    advance();
  }

  unsigned long readHex4() {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      value <<= 4;
      if (isDigit(c)) {
        value |= static_cast<unsigned long>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned long>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned long>(c - 'A' + 10);
      } else {
        fail("bad \\u escape");
      }
      advance();
    }
    return value;
  }

  std::string readString() {
    expect('"');
    std::string value;
    while (true) {
      const std::size_t from = index_;
      toQuoteOrBackslash();
      value.append(text_.substr(from, index_ - from));
      if (text_[index_] == '"') break;
      advance();
      const char escape = peek();
      advance();
      switch (escape) {
        case 'b':
          value += '\b';
          break;
        case 'f':
          value += '\f';
          break;
        case 'n':
          value += '\n';
          break;
        case 'r':
          value += '\r';
          break;
        case 't':
          value += '\t';
          break;
        case 'u': {
          unsigned long codePoint = readHex4();
          if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            expect('\\');
            expect('u');
            const unsigned long low = readHex4();
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(value, static_cast<char32_t>(codePoint));
          break;
        }
        default:
          value += escape;
      }
    }
    advance();
    return value;
  }

  std::string_view text_;
  std::size_t index_ = 0;
  PositionCounter places_;
  LocatedRoot root_;
};

}  // namespace

LocatedRoot readLocated(std::string_view text, const MemberVisitor& each) {
  return Reader(text).read(each, 1);
}

LocatedRoot readLocatedKeys(std::string_view text, const MemberVisitor& each) {
  return Reader(text).read(each, 0);
}

Member readMemberAt(std::string_view text, std::size_t offset, Position at) {
  return Reader(text, offset, at).readRootMember();
}

}  // namespace pcbnames
