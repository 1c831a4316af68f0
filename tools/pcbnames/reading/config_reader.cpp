#include "reading/config_reader.h"

#include <algorithm>
#include <cstdio>
#include <ios>
#include <utility>

#include <nlohmann/json.hpp>

#include "defect/json_events.h"
#include "defect/recording_buffer.h"
#include "reading/codes.h"
#include "reading/encoding_hint.h"
#include "reading/json_check.h"

namespace pcbnames {
namespace {

using Json = nlohmann::json;

// The record is kept in whole blocks of this size as the JSON library takes
// them from the stream; after a parse error, one block more is read for the
// encoding hint.
constexpr std::size_t kBlock = 4096;
// How far past the first value a scan for trailing content goes.
constexpr std::size_t kTrailingScanLimit = 1 << 20;

std::size_t roundUpToBlock(std::size_t size) {
  return (size + kBlock - 1) / kBlock * kBlock;
}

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

// How much to read next: as much as has been read, so that the reads are few
// and go at most twice as far as the first value needs, within the size
// expected.
std::size_t nextRead(std::size_t read, std::size_t expectedSize) {
  std::size_t size = std::max(kBlock, read);
  if (expectedSize > read) size = std::min(size, expectedSize + kBlock - read);
  return size;
}

// Reads until the check of the first value has its outcome, or the input
// ends; returns whether the JSON library reads that value without a failure.
bool recordValidValue(pcbtrans::RecordingBuffer& buffer, std::size_t expectedSize,
                      FirstValueCheck& check) {
  std::string& bytes = buffer.bytes();
  bool ended = false;
  while (true) {
    const auto outcome = check.check(bytes, ended);
    if (outcome != FirstValueCheck::Outcome::kNeedsMore) {
      return outcome == FirstValueCheck::Outcome::kValid;
    }
    ended = buffer.readMore(nextRead(bytes.size(), expectedSize)) == 0;
  }
}

// Makes the record size bytes long, as far as the input goes: the bytes that
// the JSON library's reading in blocks would have taken.
void fitRecord(pcbtrans::RecordingBuffer& buffer, std::size_t size) {
  std::string& bytes = buffer.bytes();
  while (bytes.size() < size && buffer.readMore(size - bytes.size()) != 0) {
  }
  if (bytes.size() > size) bytes.resize(size);
}

// Extends the record from the end of the first value to the first byte that
// is not white space, if there is one within reach.
void recordTrailing(pcbtrans::RecordingBuffer& buffer, std::size_t from) {
  std::string& bytes = buffer.bytes();
  const std::size_t limit = from + kTrailingScanLimit;
  for (std::size_t at = from; at < limit; ++at) {
    if (at == bytes.size() && buffer.readMore(kBlock) == 0) return;
    if (!isSpace(bytes[at])) {
      bytes.resize(at + 1);
      return;
    }
  }
  fitRecord(buffer, roundUpToBlock(limit));
}

// The JSON library's own reading of the record from its start, for its
// message and position where it fails.
void readByJsonLibrary(pcbtrans::RecordingBuffer& buffer, ConfigText& text) {
  std::istream recorded(&buffer);
  pcbtrans::AcceptingEvents validator;
  try {
    Json::sax_parse(recorded, &validator, Json::input_format_t::json, false);
    text.recorded = buffer.consumed();
    recordTrailing(buffer, text.recorded);
  } catch (const Json::parse_error& e) {
    text.recorded = buffer.consumed();
    fitRecord(buffer, roundUpToBlock(text.recorded) + kBlock);
    text.failure = JsonFailure{positionInMessage(e.what()), e.what(), false,
                               encodingHint(buffer.bytes(), e.what())};
  } catch (const Json::out_of_range& e) {
    text.recorded = buffer.consumed();
    fitRecord(buffer, roundUpToBlock(text.recorded));
    text.failure = JsonFailure{Position{}, e.what(), true, std::nullopt};
  }
}

}  // namespace

ConfigText readConfigText(std::istream& input, std::size_t expectedSize) {
  pcbtrans::RecordingBuffer buffer(*input.rdbuf(), kBlock);
  buffer.bytes().reserve(expectedSize + kBlock);
  ConfigText text;
  RootCodes codes;
  FirstValueCheck check([&codes](std::size_t offset, std::string_view name) {
    if (const auto code = codeOfKey(name)) codes.add(*code, offset);
  });
  if (recordValidValue(buffer, expectedSize, check)) {
    text.recorded = check.bytesRead();
    if (check.namesHandedOver()) text.rootCodes = codes.take();
    recordTrailing(buffer, text.recorded);
  } else {
    readByJsonLibrary(buffer, text);
  }
  text.bytes = std::move(buffer.bytes());
  return text;
}

}  // namespace pcbnames
