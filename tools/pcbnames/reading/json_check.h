// A quick check of the first JSON value of bytes read so far: whether the
// JSON library reads it without a failure, and how far its stream reading
// goes. The common file is so read by one tight loop as its bytes come; a
// file that may fail is left to the JSON library itself, for its own message
// and position.
#ifndef PCBNAMES_READING_JSON_CHECK_H
#define PCBNAMES_READING_JSON_CHECK_H

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace pcbnames {

class FirstValueCheck {
 public:
  // Receives the name of each member of a root object as the check passes
  // it: the offset of its opening quote and the text between its quotes.
  using NameVisitor = std::function<void(std::size_t offset, std::string_view name)>;

  FirstValueCheck() = default;
  // Hands each name of the root object to each, while none holds an escape.
  explicit FirstValueCheck(NameVisitor each) : eachName_(std::move(each)) {}

  enum class Outcome {
    kValid,      // the JSON library reads the value without a failure
    kMayFail,    // the JSON library alone tells what it reads there
    kNeedsMore,  // the bytes so far end within the value
  };

  // Goes on checking text, the same text as before with more bytes at its
  // end; inputEnded where no more will come.
  Outcome check(std::string_view text, bool inputEnded);

  // Where kValid: how many bytes the JSON library's reading of the value
  // from a stream takes, a root number's with the byte after it, which the
  // library reads to see that the number has ended.
  std::size_t bytesRead() const { return end_; }

  // Where kValid: whether the value is an object none of whose member names
  // holds an escape, each of which the visitor has had in file order.
  bool namesHandedOver() const { return rootObject_ && rootNamesPlain_; }

 private:
  enum class Step { kGoOn, kDone, kFails };
  Step step();
  bool has(std::size_t count) const;
  void skipSpace();
  bool key(bool root);
  bool scalar(bool root);
  void skipDigits();
  bool digitNext() const;
  bool number(bool root);
  void skipPlain();
  bool string();
  long hex4();
  bool escape();
  bool byteIn(std::size_t at, unsigned char low, unsigned char high) const;
  bool utf8();

  std::string_view text_;
  bool ended_ = false;
  bool started_ = false;  // past a byte-order mark
  std::size_t at_ = 0;
  bool valueNext_ = true;
  std::vector<char> open_;  // the closers that open containers wait for
  std::size_t end_ = 0;
  NameVisitor eachName_;
  bool rootObject_ = false;
  bool rootNamesPlain_ = true;  // none holds an escape
};

}  // namespace pcbnames

#endif
