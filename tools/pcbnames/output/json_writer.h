// JSON written as it is produced, laid out as the JSON library's dump with an
// indent of two, so that a long report is printed without building a
// document first. The text is gathered and handed to the stream in pieces
// (flush), so that a long report costs few writes.
#ifndef PCBNAMES_OUTPUT_JSON_WRITER_H
#define PCBNAMES_OUTPUT_JSON_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pcbnames {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  ~JsonWriter() { flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void beginObject() { begin('{'); }
  void endObject() { end('}'); }
  void beginArray() { begin('['); }
  void endArray() { end(']'); }

  // The name of the next member; its value follows.
  void key(std::string_view name);

  // Text as a JSON string; ill-formed UTF-8 as U+FFFD, as the JSON library's
  // dump with the replacing error handler gives it.
  void string(std::string_view text);
  void number(std::int64_t value);
  void boolean(bool value);
  void null();

  // Hands the text gathered so far to the stream: at least wherever anything
  // else may write to standard output or standard error, so that what is
  // written keeps its order with theirs. The end of the outermost value
  // flushes, and so does a long stretch of text.
  void flush();

 private:
  void begin(char bracket);
  void end(char bracket);
  // Separates and indents a value that starts an array element.
  void element();
  // Appends text, or a character count times, to what is held.
  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
  }
  void append(std::size_t count, char c) { std::memset(room(count), c, count); }
  // Where count more bytes go, at the end of what is held.
  char* room(std::size_t count);
  // Appends text as a JSON string.
  void appendQuoted(std::string_view text);
  void flushWhenLong();

  std::ostream& out_;
  std::string pending_;  // its first held_ bytes not yet handed to out_
  std::size_t held_ = 0;
  std::vector<bool> filled_;  // per open container: whether it has an item
  bool afterKey_ = false;
};

// Whether text is well-formed UTF-8, which a JSON string holds unchanged.
bool isUtf8(std::string_view text);

}  // namespace pcbnames

#endif
