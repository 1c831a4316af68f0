// A repair as bytes: spans of the text replaced, every other byte kept.
#ifndef PCBNAMES_REPAIRS_BYTE_EDITS_H
#define PCBNAMES_REPAIRS_BYTE_EDITS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pcbnames {

// The bytes [from, to) of the text, replaced by bytes (removed, where they
// are empty).
struct ByteEdit {
  std::size_t from;
  std::size_t to;
  std::string bytes;
};

// The text with every edit made. Spans may touch but not overlap, and lie
// within the text: std::logic_error otherwise, since two edits of one byte
// would make one repair undo another.
std::string applyEdits(std::string_view text, std::vector<ByteEdit> edits);

}  // namespace pcbnames

#endif
