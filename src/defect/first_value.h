// Where the first JSON value of a text ends, found without parsing it: the
// stream extraction that both readings stand for reads no byte past it.
#ifndef PCBTRANS_SRC_DEFECT_FIRST_VALUE_H
#define PCBTRANS_SRC_DEFECT_FIRST_VALUE_H

#include <cstddef>

namespace pcbtrans {

// Scans a text that grows as it is read, tracking strings and the depth of
// brackets. Where the text up to some byte is the start of valid JSON, the
// scan knows what the parser knows there, so the end it finds is where the
// parser ends the first value; where it is not, the parser fails before that
// end. Either way the parser reads no byte at or past end(), except that a
// value that is not an object, an array or a string ends only after the
// first whitespace byte that follows it (a number is ended by reading the
// byte after it).
class FirstValueEnd {
 public:
  // Scans the bytes of text not scanned yet, text being the same text as
  // before with more bytes at its end; returns whether the end was found.
  bool scan(const char* text, std::size_t size);
  bool found() const { return state_ == State::kFound; }
  // The length of the text up to the end, when found.
  std::size_t end() const { return at_; }

 private:
  enum class State { kStart, kBeforeValue, kContainer, kString, kRootString, kScalar, kFound };

  State state_ = State::kStart;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace pcbtrans

#endif
