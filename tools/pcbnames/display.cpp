#include "display.h"

#include <cstdio>

namespace pcbnames {
namespace {

constexpr char32_t kIllFormed = 0x110000;

bool isControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendEscape(std::string& out, const char* format, unsigned value) {
  char escape[12];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

// Length and value of the UTF-8 sequence at the start of text, or 0.
std::size_t decodeOne(std::string_view text, char32_t& value) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    value = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c >= kIllFormed) {
    out += static_cast<char>(c - kIllFormed);
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string codePointsOf(std::string_view text) {
  std::u32string points;
  while (!text.empty()) {
    char32_t value = 0;
    const std::size_t length = decodeOne(text, value);
    if (length == 0) {
      points += static_cast<char32_t>(kIllFormed + static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
    } else {
      points += value;
      text.remove_prefix(length);
    }
  }
  return points;
}

bool isInvisible(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x00A0 || c == 0x115F ||
         c == 0x1160 || c == 0x1680 || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) || c == 0x3000 ||
         c == 0x3164 || c == 0xFEFF || c == 0xFFA0;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char32_t c : codePointsOf(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c != ' ' && (isControl(c) || isInvisible(c))) {
      appendEscape(out, "\\u%04x", static_cast<unsigned>(c));
    } else {
      appendUtf8(out, c);
    }
  }
  return out + "\"";
}

std::string visible(std::string_view text) {
  std::string out;
  for (const char32_t c : codePointsOf(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          appendEscape(out, "\\x%02X", static_cast<unsigned>(c));
        } else if (isControl(c)) {
          appendEscape(out, "\\u%04X", static_cast<unsigned>(c));
        } else {
          appendUtf8(out, c);
        }
    }
  }
  return out;
}

bool hasControlCharacter(std::string_view text) {
  for (const char32_t c : codePointsOf(text)) {
    if (isControl(c)) return true;
  }
  return false;
}

bool isBlank(std::string_view text) {
  for (const char32_t c : codePointsOf(text)) {
    if (!isInvisible(c)) return false;
  }
  return true;
}

}  // namespace pcbnames
