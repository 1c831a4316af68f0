#include "output/json_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "text/utf8.h"

namespace pcbnames {
namespace {

// How much text the writer gathers before it hands it to the stream.
constexpr std::size_t kLongText = 16 * 1024;

// Whether the dump writes text between its quotes exactly as it is: well-formed
// UTF-8 without control characters, DEL, the quote or the backslash, which
// it escapes. Most names are such; others go through the dump itself.
bool needsNoEscape(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\') return false;
      ++at;
      continue;
    }
    const std::size_t length = characterLength(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

void JsonWriter::appendQuoted(std::string_view text) {
  if (needsNoEscape(text)) {
    pending_ += '"';
    pending_ += text;
    pending_ += '"';
    return;
  }
  pending_ += nlohmann::json(std::string(text))
                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonWriter::flush() {
  if (pending_.empty()) return;
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  pending_.clear();
}

void JsonWriter::flushWhenLong() {
  if (pending_.size() >= kLongText) flush();
}

void JsonWriter::element() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (filled_.empty()) return;
  pending_ += filled_.back() ? ",\n" : "\n";
  pending_.append(2 * filled_.size(), ' ');
  filled_.back() = true;
}

void JsonWriter::begin(char bracket) {
  element();
  pending_ += bracket;
  filled_.push_back(false);
}

void JsonWriter::end(char bracket) {
  const bool filled = filled_.back();
  filled_.pop_back();
  if (filled) {
    pending_ += '\n';
    pending_.append(2 * filled_.size(), ' ');
  }
  pending_ += bracket;
  if (filled_.empty()) {
    pending_ += '\n';
    flush();
  } else {
    flushWhenLong();
  }
}

void JsonWriter::key(std::string_view name) {
  element();
  appendQuoted(name);
  pending_ += ": ";
  afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
  element();
  appendQuoted(text);
}

void JsonWriter::number(std::int64_t value) {
  element();
  char digits[24];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
  pending_.append(digits, written.ptr);
}

void JsonWriter::boolean(bool value) {
  element();
  pending_ += value ? "true" : "false";
}

void JsonWriter::null() {
  element();
  pending_ += "null";
}

bool isUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump();
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
  return true;
}

}  // namespace pcbnames
