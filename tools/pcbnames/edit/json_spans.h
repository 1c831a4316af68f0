// Where a value stands in JSON text that the JSON library has accepted: the
// byte spans that the editor's byte edits replace, so that every other byte
// of the file stays as it was.
#ifndef PCBNAMES_EDIT_JSON_SPANS_H
#define PCBNAMES_EDIT_JSON_SPANS_H

#include <cstddef>
#include <string_view>

namespace pcbnames::edit {

// The first byte of a member's value, from just past its name's closing
// quote: past white space, the colon and white space.
std::size_t valueStartAfterName(std::string_view text, std::size_t nameEnd);

// Just past the value that starts at start: a string with its escapes, an
// object or array with everything nested in it, or a number or literal.
std::size_t valueEnd(std::string_view text, std::size_t start);

// The first byte of the root value: past a byte-order mark and white space.
std::size_t rootStart(std::string_view text);

}  // namespace pcbnames::edit

#endif
