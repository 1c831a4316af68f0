#include "config_reader.h"

#include <cstddef>
#include <cstdio>
#include <streambuf>

#include <nlohmann/json.hpp>

#include "defect/json_events.h"
#include "encoding_hint.h"

namespace pcbnames {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kChunk = 4096;
// How far past the first value a scan for trailing content goes.
constexpr std::size_t kTrailingScanLimit = 1 << 20;

// A stream buffer over another one that keeps every byte it hands out, so
// that what the JSON library read can be looked at again afterwards.
class RecordingBuffer : public std::streambuf {
 public:
  explicit RecordingBuffer(std::streambuf& source) : source_(source) {}

  std::string& bytes() { return bytes_; }
  // Bytes handed to the reader so far.
  std::size_t consumed() const {
    return bytes_.size() - static_cast<std::size_t>(egptr() - gptr());
  }

  // Reads up to count more bytes into the record; returns how many came.
  std::size_t readMore(std::size_t count) {
    const std::size_t offset = consumed();
    const std::size_t before = bytes_.size();
    bytes_.resize(before + count);
    const std::streamsize got = source_.sgetn(&bytes_[before], static_cast<std::streamsize>(count));
    bytes_.resize(before + static_cast<std::size_t>(got > 0 ? got : 0));
    setg(&bytes_[0], &bytes_[0] + offset, &bytes_[0] + bytes_.size());
    return bytes_.size() - before;
  }

 protected:
  int_type underflow() override {
    if (gptr() == egptr() && readMore(kChunk) == 0) return traits_type::eof();
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::streambuf& source_;
  std::string bytes_;
};

// The line and column that the JSON library's parse error names.
Position positionInMessage(const std::string& message) {
  Position at;
  const auto found = message.find(" at line ");
  if (found != std::string::npos) {
    std::sscanf(message.c_str() + found, " at line %zu, column %zu", &at.line, &at.column);
  }
  return at;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Extends the record to the first byte after the first value that is not
// white space, if there is one within reach.
void recordTrailing(RecordingBuffer& buffer) {
  std::size_t at = buffer.consumed();
  const std::size_t limit = at + kTrailingScanLimit;
  while (at < limit) {
    if (at == buffer.bytes().size() && buffer.readMore(kChunk) == 0) return;
    if (!isSpace(buffer.bytes()[at])) {
      buffer.bytes().resize(at + 1);
      return;
    }
    ++at;
  }
}

}  // namespace

ConfigText readConfigText(std::istream& input, std::size_t expectedSize) {
  RecordingBuffer buffer(*input.rdbuf());
  buffer.bytes().reserve(expectedSize + kChunk);
  std::istream recorded(&buffer);
  ConfigText text;
  pcbtrans::AcceptingEvents validator;
  try {
    Json::sax_parse(recorded, &validator, Json::input_format_t::json, false);
    recordTrailing(buffer);
  } catch (const Json::parse_error& e) {
    buffer.readMore(kChunk);
    text.failure = JsonFailure{positionInMessage(e.what()), e.what(), false,
                               encodingHint(buffer.bytes(), e.what())};
  } catch (const Json::out_of_range& e) {
    text.failure = JsonFailure{Position{}, e.what(), true, std::nullopt};
  }
  text.bytes = std::move(buffer.bytes());
  return text;
}

}  // namespace pcbnames
