#include "reading/located_reader.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "text/utf8.h"

namespace pcbnames {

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

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // The mark counts in the columns of line 1, as in the JSON library's messages.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
      index_ = 3;
      column_ = 4;
    }
  }

  // Starts at a place already known, such as a member read before.
  Reader(std::string_view text, std::size_t offset, Position at)
      : text_(text), index_(offset), line_(at.line), column_(at.column) {}

  LocatedRoot read(const MemberVisitor& each) {
    try {
      skipSpace();
      root_.at = here();
      root_.offset = index_;
      if (peek() == '{') {
        root_.kind = Kind::kObject;
        readRootMembers(each);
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
  Position here() const { return {line_, column_}; }
  bool atEnd() const { return index_ >= text_.size(); }
  char peek() const {
    if (atEnd()) fail("unexpected end of text");
    return text_[index_];
  }

  void advance() {
    if (text_[index_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++index_;
  }

  void expect(char c) {
    if (peek() != c) fail("unexpected character");
    advance();
  }

  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error(std::string(what) + " at line " + std::to_string(line_) + ", column " +
                             std::to_string(column_));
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
        readMembers(node, keep - 1);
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

  void readMembers(Node& node, int keep) {
    readEachMember(keep, [&node](Member&& member) { node.members.push_back(std::move(member)); });
  }

  // The root's members are handed over as they are read, each with its entry.
  void readRootMembers(const MemberVisitor& each) {
    readEachMember(1, [&each](Member&& member) { each(std::move(member)); });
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

  void skipDigits() {
    while (!atEnd() && isDigit(text_[index_])) advance();
  }

  void readNumber() {
    const Position start = here();
    const std::size_t first = index_;
    // As the grammar has it, so that "0123" ends after its "0".
    if (peek() == '-') advance();
    if (peek() == '0') {
      advance();
    } else {
      skipDigits();
    }
    if (!atEnd() && text_[index_] == '.') {
      advance();
      skipDigits();
    }
    if (!atEnd() && (text_[index_] == 'e' || text_[index_] == 'E')) {
      advance();
      if (peek() == '+' || peek() == '-') advance();
      skipDigits();
    }
    if (std::isinf(valueOf(std::string(text_.substr(first, index_ - first))))) {
      root_.overflowAt = start;
      throw OverflowFound{};
    }
  }

  void skipString() {
    expect('"');
    while (peek() != '"') {
      if (text_[index_] == '\\') advance();
      advance();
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
    while (peek() != '"') {
      const char c = text_[index_];
      advance();
      if (c != '\\') {
        value += c;
        continue;
      }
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
  std::size_t line_ = 1;
  std::size_t column_ = 1;
  LocatedRoot root_;
};

}  // namespace

LocatedRoot readLocated(std::string_view text, const MemberVisitor& each) {
  return Reader(text).read(each);
}

Member readMemberAt(std::string_view text, std::size_t offset, Position at) {
  return Reader(text, offset, at).readRootMember();
}

}  // namespace pcbnames
