// Where the first JSON value of a text ends, found without parsing it: the
// stream extraction that both readings stand for reads no byte past it.
#ifndef PCBTRANS_SRC_DEFECT_FIRST_VALUE_H
#define PCBTRANS_SRC_DEFECT_FIRST_VALUE_H

#include <cstddef>

#include "defect/container_scan.h"

namespace pcbtrans {

// Scans a text that grows as it is read, tracking strings and the depth of
// brackets. Where the text up to some byte is the start of valid JSON, the
// scan knows what the parser knows there, so the end it finds is where the
// parser ends the first value; where it is not, the parser fails before that
// end. Either way the parser reads no byte at or past end(). A number ends
// with the first byte that continues no number, which the parser reads to
// see that the number has ended or fails on; a literal ("true", "false", "null") or anything
// else that is no container and no string ends after at most five bytes, the
// longest literal, or at white space, so that bytes stuck to such a value
// are never read on and on.
class FirstValueEnd {
 public:
  // Containers are scanned by scanner: the build's kernel unless a test asks
  // for another.
  explicit FirstValueEnd(ContainerScanner scanner = scanContainer) : scanner_(scanner) {}

  // Scans the bytes of text not scanned yet, text being the same text as
  // before with more bytes at its end; returns whether the end was found.
  bool scan(const char* text, std::size_t size);
  // Scans as scan does, but only about as far as limit, for an end looked
  // for in the first bytes of what is most likely a longer value: a
  // container in whole blocks of the kernel up to the first block end at or
  // after limit (within size), without the bytes after the last block, which
  // the kernel takes one at a time and which a later scan takes as it goes on.
  bool scanNear(const char* text, std::size_t limit, std::size_t size);
  bool found() const { return state_ == State::kFound; }
  // The length of the text up to the end, when found.
  std::size_t end() const { return at_; }

 private:
  enum class State { kStart, kBeforeValue, kContainer, kRootString, kNumber, kLiteral, kFound };

  State state_ = State::kStart;
  std::size_t at_ = 0;
  enum class NumberPart {
    kMinus,
    kZero,
    kInteger,
    kPoint,
    kFraction,
    kExponentStart,
    kExponentSign,
    kExponent,
    kEnded
  };
  static NumberPart nextNumberPart(NumberPart part, char byte);

  ContainerScanner scanner_;
  ContainerScan container_;
  NumberPart number_ = NumberPart::kInteger;
  std::size_t literalBytes_ = 0;  // of a literal, scanned so far
};

}  // namespace pcbtrans

#endif
