#include "reading/config_reader.h"

#include <cstdio>
#include <ios>
#include <utility>

#include <nlohmann/json.hpp>

#include "defect/json_events.h"
#include "defect/recording_buffer.h"
#include "reading/encoding_hint.h"

namespace pcbnames {
namespace {

using Json = nlohmann::json;

// The record is read ahead in blocks of this size; after a parse error, one
// block more is read for the encoding hint.
constexpr std::size_t kBlock = 4096;
// How far past the first value a scan for trailing content goes.
constexpr std::size_t kTrailingScanLimit = 1 << 20;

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
void recordTrailing(pcbtrans::RecordingBuffer& buffer) {
  std::size_t at = buffer.consumed();
  const std::size_t limit = at + kTrailingScanLimit;
  while (at < limit) {
    if (at == buffer.bytes().size() && buffer.readMore(kBlock) == 0) return;
    if (!isSpace(buffer.bytes()[at])) {
      buffer.bytes().resize(at + 1);
      return;
    }
    ++at;
  }
}

}  // namespace

ConfigText readConfigText(std::istream& input, std::size_t expectedSize) {
  pcbtrans::RecordingBuffer buffer(*input.rdbuf(), kBlock);
  buffer.bytes().reserve(expectedSize + kBlock);
  std::istream recorded(&buffer);
  ConfigText text;
  pcbtrans::AcceptingEvents validator;
  try {
    Json::sax_parse(recorded, &validator, Json::input_format_t::json, false);
    text.recorded = buffer.consumed();
    recordTrailing(buffer);
  } catch (const Json::parse_error& e) {
    text.recorded = buffer.consumed();
    buffer.readMore(kBlock);
    text.failure = JsonFailure{positionInMessage(e.what()), e.what(), false,
                               encodingHint(buffer.bytes(), e.what())};
  } catch (const Json::out_of_range& e) {
    text.recorded = buffer.consumed();
    text.failure = JsonFailure{Position{}, e.what(), true, std::nullopt};
  }
  text.bytes = std::move(buffer.bytes());
  return text;
}

}  // namespace pcbnames
