#include "findings/meant_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "text/normalization.h"
#include "text/screen_traps.h"
#include "text/utf8.h"

namespace pcbnames {
namespace {

// Letters of other scripts that look like the Latin ones of "cn" and "en",
// as case folding leaves them, and that compatibility normalisation does not
// fold: Cyrillic, Greek and Armenian look-alikes, small capitals.
struct LookAlikeLetter {
  char32_t letter;
  char latin;
  const char* what;
};

constexpr LookAlikeLetter kLookAlikeLetters[] = {
    {0x0441, 'c', "a Cyrillic letter"}, {0x03F2, 'c', "a Greek letter"},
    {0x1D04, 'c', "a small capital"},   {0x0435, 'e', "a Cyrillic letter"},
    {0x03B5, 'e', "a Greek letter"},    {0x1D07, 'e', "a small capital"},
    {0x03BD, 'n', "a Greek letter"},    {0x0578, 'n', "an Armenian letter"},
    {0x0274, 'n', "a small capital"},
};

const LookAlikeLetter* lookAlikeOf(char32_t c) {
  for (const LookAlikeLetter& letter : kLookAlikeLetters) {
    if (letter.letter == c) return &letter;
  }
  return nullptr;
}

char32_t latinLookAlike(char32_t c) {
  const LookAlikeLetter* letter = lookAlikeOf(c);
  return letter != nullptr ? static_cast<char32_t>(letter->latin) : c;
}

const icu::Normalizer2& nfkd() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKDInstance(status);
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU has no compatibility decompositions: ") +
                             u_errorName(status));
  }
  return *normalizer;
}

// Appends what a reader takes c for, fully decomposed: nothing for a
// default-ignorable character or a combining mark; the parts of its full
// case folding or, failing that, of its compatibility decomposition, each
// read so in turn; otherwise c itself. The case folding comes first, so
// that a capital with an accent folds before its parts are taken.
void appendReadAs(UChar32 c, std::u32string& out) {
  // ASCII folds to itself but for its capitals, and has no decomposition.
  if (c < 0x80) {
    out += static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return;
  }
  if (isDefaultIgnorable(static_cast<char32_t>(c))) return;
  if ((U_GET_GC_MASK(c) & U_GC_M_MASK) != 0) return;
  UChar single[U16_MAX_LENGTH];
  std::int32_t length = 0;
  U16_APPEND_UNSAFE(single, length, c);
  UChar folded[32];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t foldedLength =
      u_strFoldCase(folded, 32, single, length, U_FOLD_CASE_DEFAULT, &status);
  const icu::UnicodeString parts = U_SUCCESS(status) ? icu::UnicodeString(folded, foldedLength)
                                                     : icu::UnicodeString(single, length);
  if (parts != icu::UnicodeString(single, length)) {
    for (std::int32_t at = 0; at < parts.length(); at = parts.moveIndex32(at, 1)) {
      appendReadAs(parts.char32At(at), out);
    }
    return;
  }
  icu::UnicodeString decomposition;
  if (nfkd().getRawDecomposition(c, decomposition)) {
    for (std::int32_t at = 0; at < decomposition.length(); at = decomposition.moveIndex32(at, 1)) {
      appendReadAs(decomposition.char32At(at), out);
    }
    return;
  }
  out += static_cast<char32_t>(c);
}

// Whether c ends a line or is a tab, which a reader takes for a space.
bool isLineBreakOrTab(char32_t c) {
  return c == '\n' || c == '\r' || c == 0x85 || c == 0x0B || c == 0x0C || c == '\t';
}

bool isControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Compatibility normalisation (NFKC) with case folding, marks, control and
// default-ignorable characters removed, line breaks and tabs as spaces: what
// a reader takes the text for. Ill-formed UTF-8 as it is.
std::u32string foldedForReading(const std::string& text) {
  std::u32string decomposed;
  for (const char32_t c : codePointsOf(text)) {
    if (c >= kIllFormedByte) return codePointsOf(text);
    appendReadAs(static_cast<UChar32>(c), decomposed);
  }
  std::u32string read;
  for (std::size_t at = 0; at < decomposed.size(); ++at) {
    const char32_t c = decomposed[at];
    if (c == '\r' && at + 1 < decomposed.size() && decomposed[at + 1] == '\n') continue;
    if (isLineBreakOrTab(c)) {
      read += U' ';
    } else if (!isControlCharacter(c)) {
      read += c;
    }
  }
  if (std::all_of(read.begin(), read.end(), neverComposes)) return read;
  std::string utf8;
  for (const char32_t c : read) appendUtf8(utf8, c);
  return codePointsOf(normalizedNfc(utf8));
}

// What one character of a look-alike member name has that the Latin letters
// of the real one do not, or nullptr for a character of them.
const char* differenceOf(char32_t c) {
  if (c >= kIllFormedByte) return "an invisible character";
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') return "another letter case";
    if (c == ' ' || (c >= '\t' && c <= '\r')) return "white space";
    if (c < 0x20 || c == 0x7F) return "an invisible character";
    return nullptr;
  }
  if (isWhiteSpace(c)) return "white space";
  if (screenTrapOf(c) != ScreenTrap::kNone || isInvisible(c)) return "an invisible character";
  if (isMark(c)) return "a combining mark";
  const auto decomposition = static_cast<UDecompositionType>(
      u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE));
  switch (decomposition) {
    case U_DT_WIDE:
      return "full-width letters";
    case U_DT_FONT:
      return "a mathematical letter";
    case U_DT_NONE:
    case U_DT_CANONICAL:
      break;
    default:
      return "a compatibility character";
  }
  if (const LookAlikeLetter* letter = lookAlikeOf(c)) return letter->what;
  const UChar32 lower = u_tolower(static_cast<UChar32>(c));
  if (const LookAlikeLetter* letter = lookAlikeOf(static_cast<char32_t>(lower))) {
    return letter->what;
  }
  return "a letter of another script";
}

}  // namespace

std::string meantName(const std::string& name) {
  std::string out;
  for (const char32_t c : foldedForReading(name)) {
    if (isInvisible(c)) continue;
    const char32_t latin = latinLookAlike(c);
    if (latin >= 0x80) return name;
    out += static_cast<char>(latin);
  }
  return out;
}

std::string lookAlikeDifference(const std::string& name) {
  std::vector<std::string> differences;
  for (const char32_t c : codePointsOf(name)) {
    const char* difference = differenceOf(c);
    if (difference == nullptr) continue;
    bool known = false;
    for (const std::string& earlier : differences) known = known || earlier == difference;
    if (!known) differences.emplace_back(difference);
  }
  std::string text;
  for (std::size_t i = 0; i < differences.size(); ++i) {
    if (i > 0) text += i + 1 == differences.size() ? " and " : ", ";
    text += differences[i];
  }
  return text;
}

}  // namespace pcbnames
