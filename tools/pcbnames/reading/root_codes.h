// The codes of a root object's members and where the last member of each
// stands, gathered as a reading passes the members: memory for each code,
// not for each member, however often a key repeats.
#ifndef PCBNAMES_READING_ROOT_CODES_H
#define PCBNAMES_READING_ROOT_CODES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcbnames {

struct CodeOffset {
  std::int32_t code = 0;
  std::size_t offset = 0;  // of the last member with the code's key
  std::size_t occurrences = 0;
};

class RootCodes {
 public:
  // A member with the key of code, after those added before.
  void add(std::int32_t code, std::size_t offset);
  // Each code once, in numeric order.
  std::vector<CodeOffset> take();

 private:
  // Merges the members of each code into one.
  void compact();

  std::vector<CodeOffset> codes_;
  std::size_t compacted_ = 0;  // how many there were after the last merge
};

}  // namespace pcbnames

#endif
