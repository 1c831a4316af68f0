#include "text/display.h"

#include <cstdio>
#include <vector>

#include "text/screen_traps.h"
#include "text/utf8.h"

namespace pcbnames {
namespace {

// Appends the escape of a character, as JSON spells it; a byte that is not
// UTF-8, which no character escape names, as \xHH.
void appendEscape(std::string& out, char32_t c) {
  if (c >= kIllFormedByte) {
    char escape[12];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c - kIllFormedByte));
    out += escape;
    return;
  }
  switch (c) {
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '"':
      out += "\\\"";
      return;
    default:
      break;
  }
  const auto unit = [&out](char32_t value) {
    char escape[12];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(value));
    out += escape;
  };
  if (c > 0xFFFF) {
    const char32_t offset = c - 0x10000;
    unit(0xD800 + (offset >> 10));
    unit(0xDC00 + (offset & 0x3FF));
  } else {
    unit(c);
  }
}

// The code points of text, each escaped where escape[at] says so or where it
// is the backslash or, between quotes, the quote.
std::string escaped(const std::u32string& points, const std::vector<bool>& escape, bool inQuotes) {
  std::string out = inQuotes ? "\"" : "";
  for (std::size_t at = 0; at < points.size(); ++at) {
    const char32_t c = points[at];
    if (escape[at] || c == '\\' || (inQuotes && c == '"')) {
      appendEscape(out, c);
    } else {
      appendUtf8(out, c);
    }
  }
  return inQuotes ? out + "\"" : out;
}

// Which code points of a name the one rule of the traps marks.
std::vector<bool> trapsToEscape(const std::u32string& points) {
  const std::vector<ScreenTrap> traps = screenTrapsOf(points);
  std::vector<bool> escape(points.size());
  for (std::size_t at = 0; at < points.size(); ++at) escape[at] = traps[at] != ScreenTrap::kNone;
  return escape;
}

// The marks of trapsToEscape, and in the part where points differs from
// other every code point but the printable ASCII ones that show as
// themselves (a space does not).
std::vector<bool> differenceToEscape(const std::u32string& points, const std::u32string& other) {
  std::vector<bool> escape = trapsToEscape(points);
  std::size_t prefix = 0;
  while (prefix < points.size() && prefix < other.size() && points[prefix] == other[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix + prefix < points.size() && suffix + prefix < other.size() &&
         points[points.size() - 1 - suffix] == other[other.size() - 1 - suffix]) {
    ++suffix;
  }
  for (std::size_t at = prefix; at + suffix < points.size(); ++at) {
    escape[at] = escape[at] || points[at] <= ' ' || points[at] > '~';
  }
  return escape;
}

// Whether every character of text shows as itself, on screen and between
// quotes: a plain name (screen_traps.h) without the backslash or the quote.
// Such names need neither decoding nor the rule of the traps.
bool showsAsItself(std::string_view text) {
  return isPlainName(text) && text.find('\\') == std::string_view::npos &&
         text.find('"') == std::string_view::npos;
}

}  // namespace

std::string quoted(std::string_view text) {
  if (showsAsItself(text)) return "\"" + std::string(text) + "\"";
  const std::u32string points = codePointsOf(text);
  return escaped(points, trapsToEscape(points), true);
}

std::string quotedIdentifier(std::string_view text) {
  const std::u32string points = codePointsOf(text);
  std::vector<bool> escape(points.size());
  for (std::size_t at = 0; at < points.size(); ++at) {
    escape[at] = points[at] < 0x20 || points[at] > 0x7E;
  }
  return escaped(points, escape, true);
}

std::string visible(std::string_view text) {
  std::string out;
  appendVisible(out, text);
  return out;
}

void appendVisible(std::string& out, std::string_view text) {
  if (showsAsItself(text)) {
    out += text;
    return;
  }
  const std::u32string points = codePointsOf(text);
  out += escaped(points, trapsToEscape(points), false);
}

std::pair<std::string, std::string> revealed(std::string_view before, std::string_view after) {
  const std::u32string was = codePointsOf(before);
  const std::u32string is = codePointsOf(after);
  return {escaped(was, differenceToEscape(was, is), false),
          escaped(is, differenceToEscape(is, was), false)};
}

std::string shownPath(std::string_view path) {
  if (path.empty()) return "\"\"";
  const std::u32string points = codePointsOf(path);
  std::vector<bool> escape(points.size());
  for (std::size_t at = 0; at < points.size(); ++at) {
    const ScreenTrap trap = screenTrapOf(points[at]);
    escape[at] = trap != ScreenTrap::kNone && trap != ScreenTrap::kInvisible;
  }
  std::string out;
  for (std::size_t at = 0; at < points.size(); ++at) {
    if (escape[at]) {
      appendEscape(out, points[at]);
    } else {
      appendUtf8(out, points[at]);
    }
  }
  return out;
}

}  // namespace pcbnames
