/*
 * Finds the ends of JSON values by walking the bytes, without building anything. It checks no
 * syntax and relies on text already accepted as JSON; where the text runs out, the result is its
 * size.
 */
#include "edit/json_spans.h"

namespace pcbnames::edit {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

// Just past the string whose opening quote is at start.
std::size_t stringEnd(std::string_view text, std::size_t start) {
  // A backslash takes the next byte with it, so an escaped quote does not end the string: "a\"b"
  // from 0 ends at 6.
  std::size_t at = start + 1;
  while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
  return at < text.size() ? at + 1 : text.size();
}

}  // namespace

std::size_t valueStartAfterName(std::string_view text, std::size_t nameEnd) {
  // For "en" : "x" with nameEnd 4, the colon is at 5 and the result is 7.
  std::size_t at = skipSpace(text, nameEnd);
  if (at < text.size() && text[at] == ':') ++at;
  return skipSpace(text, at);
}

std::size_t valueEnd(std::string_view text, std::size_t start) {
  if (start >= text.size()) return text.size();
  const char first = text[start];
  if (first == '"') return stringEnd(text, start);
  if (first != '{' && first != '[') {
    std::size_t at = start;
    while (at < text.size() && !isSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
           text[at] != ']') {
      ++at;
    }
    return at;
  }
  // One count serves both kinds of bracket, and strings are skipped whole, so a brace inside a
  // name or value does not count.
  std::size_t depth = 0;
  std::size_t at = start;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      at = stringEnd(text, at);
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return at + 1;
    ++at;
  }
  return text.size();
}

std::size_t rootStart(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::size_t at = text.substr(0, 3) == kByteOrderMark ? 3 : 0;
  return skipSpace(text, at);
}

}  // namespace pcbnames::edit
