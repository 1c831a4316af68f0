// A reader of JSON text that keeps what a parsed document loses: where each
// member stands, members that repeat, and what follows the first value. It
// reads text that the JSON library has accepted and hands over the members of
// the root one at a time, each with the members of its entry; deeper values
// are only skipped. Nothing of a member is kept once it has been handed over,
// so that the reading takes memory for one member, not for the file.
#ifndef PCBNAMES_READING_LOCATED_READER_H
#define PCBNAMES_READING_LOCATED_READER_H

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pcbnames {

struct Position {
  std::size_t line = 1;
  std::size_t column = 1;  // in bytes, from 1
};

// Where the bytes of a text stand, each asked in turn: counted from the last
// one asked as a reading moves on, so that the bytes between are counted in
// one run rather than one by one. A line ends with "\n"; a column counts
// bytes from 1.
class PositionCounter {
 public:
  explicit PositionCounter(std::string_view text) : text_(text) {}
  // Counting from a place already known.
  PositionCounter(std::string_view text, std::size_t offset, Position at);

  Position at(std::size_t offset);

 private:
  std::string_view text_;
  std::size_t counted_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
};

enum class Kind { kObject, kArray, kString, kNumber, kBoolean, kNull };

// The JSON library's name of a kind, as in its type errors.
const char* kindName(Kind kind);

struct Member;

struct Node {
  Kind kind = Kind::kNull;
  Position at;
  std::size_t offset = 0;       // of the value's first byte in the text
  std::size_t end = 0;          // just past its last byte
  std::string text;             // a string's decoded value
  std::vector<Member> members;  // in file order, repeats included
};

struct Member {
  std::string name;  // decoded
  Position at;
  std::size_t offset = 0;   // of the name's opening quote in the text
  std::size_t nameEnd = 0;  // just past its closing quote
  Node value;
};

// The root value without its members, which readLocated hands over instead.
struct LocatedRoot {
  Kind kind = Kind::kNull;
  Position at;
  std::size_t offset = 0;  // of the first value's first byte in the text
  std::size_t end = 0;     // just past its last byte
  // The first byte after the first value that is not white space.
  std::optional<Position> trailing;
  // The first number whose magnitude no double holds.
  std::optional<Position> overflowAt;
};

// Receives each member of the root, which it may move from.
using MemberVisitor = std::function<void(Member&&)>;

// Reads the first value of text (a leading byte-order mark is skipped) and,
// where it is an object, hands each of its members to each in file order.
// Throws std::runtime_error on text that is not JSON.
LocatedRoot readLocated(std::string_view text, const MemberVisitor& each);
// The same with each member's value skipped, its kind and place alone: a
// reading of where the keys stand.
LocatedRoot readLocatedKeys(std::string_view text, const MemberVisitor& each);

// The root member that readLocated handed over with this offset and position,
// read again.
Member readMemberAt(std::string_view text, std::size_t offset, Position at);

}  // namespace pcbnames

#endif
