// A reader of JSON text that keeps what a parsed document loses: where each
// member stands, members that repeat, and what follows the first value. It
// reads text that the JSON library has accepted, and keeps the members of the
// root and of its entries; deeper values are only skipped.
#ifndef PCBNAMES_LOCATED_READER_H
#define PCBNAMES_LOCATED_READER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pcbnames {

struct Position {
  std::size_t line = 1;
  std::size_t column = 1;  // in bytes, from 1
};

enum class Kind { kObject, kArray, kString, kNumber, kBoolean, kNull };

// The JSON library's name of a kind, as in its type errors.
const char* kindName(Kind kind);

struct Member;

struct Node {
  Kind kind = Kind::kNull;
  Position at;
  std::string text;             // a string's decoded value
  std::vector<Member> members;  // in file order, repeats included
};

struct Member {
  std::string name;  // decoded
  Position at;
  Node value;
};

struct LocatedDocument {
  Node root;
  // The first byte after the first value that is not white space.
  std::optional<Position> trailing;
  // The first number whose magnitude no double holds.
  std::optional<Position> overflowAt;
};

// Reads the first value of text (a leading byte-order mark is skipped).
// Throws std::runtime_error on text that is not JSON.
LocatedDocument readLocated(std::string_view text);

}  // namespace pcbnames

#endif
