#include "defined_sequences.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "standardized_variants.h"

namespace pcbnames::unicode {
namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextPresentationSelector = 0xFE0E;
constexpr char32_t kEmojiPresentationSelector = 0xFE0F;
constexpr char32_t kFirstTagSpec = 0xE0020;
constexpr char32_t kLastTagSpec = 0xE007E;
constexpr char32_t kCancelTag = 0xE007F;
constexpr char32_t kFirstIdeographicSelector = 0xE0100;
constexpr char32_t kLastIdeographicSelector = 0xE01EF;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr int kViramaClass = 9;

// Whether c is a code point at all: a reader's marks for ill-formed bytes,
// beyond U+10FFFF, have no properties.
bool isCodePoint(char32_t c) {
  return c <= kLastCodePoint;
}

UChar32 asIcu(char32_t c) {
  return static_cast<UChar32>(c);
}

bool isLetter(char32_t c) {
  return isCodePoint(c) && (U_GET_GC_MASK(asIcu(c)) & U_GC_L_MASK) != 0;
}

bool isNonspacingMark(char32_t c) {
  return isCodePoint(c) && u_charType(asIcu(c)) == U_NON_SPACING_MARK;
}

// A nonspacing mark of a nonzero combining class: what may stand between a
// virama and its joiner.
bool isCombiningNonspacingMark(char32_t c) {
  return isNonspacingMark(c) && u_getCombiningClass(asIcu(c)) != 0;
}

bool isVirama(char32_t c) {
  return isCodePoint(c) && u_getCombiningClass(asIcu(c)) == kViramaClass;
}

// An emoji character (Emoji=Yes), which emoji sequences are built of.
bool isEmoji(char32_t c) {
  return isCodePoint(c) && u_hasBinaryProperty(asIcu(c), UCHAR_EMOJI) != 0;
}

// How c joins its neighbours in cursive scripts such as Arabic.
UJoiningType joiningTypeOf(char32_t c) {
  if (!isCodePoint(c)) return U_JT_NON_JOINING;
  return static_cast<UJoiningType>(u_getIntPropertyValue(asIcu(c), UCHAR_JOINING_TYPE));
}

// A dependent vowel sign of an Indic script
// (Indic_Syllabic_Category=Vowel_Dependent).
bool isDependentVowel(char32_t c) {
  return isCodePoint(c) &&
         u_getIntPropertyValue(asIcu(c), UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_VOWEL_DEPENDENT;
}

bool isVariationSelector(char32_t c) {
  return isCodePoint(c) && u_hasBinaryProperty(asIcu(c), UCHAR_VARIATION_SELECTOR) != 0;
}

bool isIdeographicSelector(char32_t c) {
  return c >= kFirstIdeographicSelector && c <= kLastIdeographicSelector;
}

bool isUnifiedIdeograph(char32_t c) {
  return isCodePoint(c) && u_hasBinaryProperty(asIcu(c), UCHAR_UNIFIED_IDEOGRAPH) != 0;
}

// A letter that Mongolian script writes (Script_Extensions holds Mongolian:
// Mongolian itself, Todo, Manchu, Sibe, Ali Gali).
bool isMongolianLetter(char32_t c) {
  return isLetter(c) && uscript_hasScript(asIcu(c), USCRIPT_MONGOLIAN) != 0;
}

// Whether c is one of Mongolian's free variation selectors: the variation
// selectors that Mongolian script writes.
bool isMongolianSelector(char32_t c) {
  return isVariationSelector(c) && uscript_hasScript(asIcu(c), USCRIPT_MONGOLIAN) != 0;
}

bool isTagSpec(char32_t c) {
  return c >= kFirstTagSpec && c <= kLastTagSpec;
}

bool joinsOnItsLeft(char32_t c) {
  const UJoiningType type = joiningTypeOf(c);
  return type == U_JT_DUAL_JOINING || type == U_JT_LEFT_JOINING;
}

bool joinsOnItsRight(char32_t c) {
  const UJoiningType type = joiningTypeOf(c);
  return type == U_JT_DUAL_JOINING || type == U_JT_RIGHT_JOINING;
}

bool isTransparent(char32_t c) {
  return joiningTypeOf(c) == U_JT_TRANSPARENT;
}

// Whether an emoji character, a modifier sequence (whose modifier is an
// emoji character) or a presentation sequence ends just before end: an
// element of a ZWJ sequence, or the base of a tag sequence.
bool emojiElementEndsBefore(std::u32string_view text, std::size_t end) {
  if (end == 0) return false;
  if (isEmoji(text[end - 1])) return true;
  return text[end - 1] == kEmojiPresentationSelector && end >= 2 && isEmoji(text[end - 2]);
}

// Whether an element of a ZWJ sequence starts at start: each kind starts
// with an emoji character.
bool emojiElementStartsAt(std::u32string_view text, std::size_t start) {
  return start < text.size() && isEmoji(text[start]);
}

// The end of the tag sequence whose tag characters hold text[at] (past its
// U+E007F), or at where they make none.
std::size_t tagSequenceEnd(std::u32string_view text, std::size_t at) {
  std::size_t first = at;
  while (first > 0 && isTagSpec(text[first - 1])) --first;
  std::size_t end = at;
  while (end < text.size() && isTagSpec(text[end])) ++end;
  const bool wellFormed = end < text.size() && text[end] == kCancelTag && end > first &&
                          emojiElementEndsBefore(text, first);
  return wellFormed ? end + 1 : at;
}

// A1: /$LJ $T* ZWNJ $T* $RJ/, the joiner at at breaking a cursive connection.
bool breaksCursiveJoining(std::u32string_view text, std::size_t at) {
  std::size_t before = at;
  while (before > 0 && isTransparent(text[before - 1])) --before;
  std::size_t after = at + 1;
  while (after < text.size() && isTransparent(text[after])) ++after;
  return before > 0 && joinsOnItsLeft(text[before - 1]) && after < text.size() &&
         joinsOnItsRight(text[after]);
}

// Whether a letter and nonspacing marks end just before end: /$L $M*/.
bool letterWithMarksEndsBefore(std::u32string_view text, std::size_t end) {
  while (end > 0 && isNonspacingMark(text[end - 1])) --end;
  return end > 0 && isLetter(text[end - 1]);
}

// The left context of A2 and B, /$L $M* $V $M₁*/, just before the joiner at
// at. A virama that is a nonspacing mark may be any of the marks before the
// joiner, and all of those share the letter before their marks; one that is
// not stands before them.
bool followsVirama(std::u32string_view text, std::size_t at) {
  std::size_t marks = at;
  bool viramaAmongMarks = false;
  while (marks > 0 && isCombiningNonspacingMark(text[marks - 1])) {
    viramaAmongMarks = viramaAmongMarks || isVirama(text[marks - 1]);
    --marks;
  }
  if (viramaAmongMarks && letterWithMarksEndsBefore(text, marks)) return true;
  return marks > 0 && isVirama(text[marks - 1]) && letterWithMarksEndsBefore(text, marks - 1);
}

// A2: /$L $M* $V $M₁* ZWNJ $M₁* $L/, the joiner at at in a conjunct.
bool splitsConjunct(std::u32string_view text, std::size_t at) {
  std::size_t after = at + 1;
  while (after < text.size() && isCombiningNonspacingMark(text[after])) ++after;
  return after < text.size() && isLetter(text[after]) && followsVirama(text, at);
}

// B: /$L $M* $V $M₁* ZWJ (?!$D)/, the joiner at at asking for a conjunct's
// half form.
bool formsConjunct(std::u32string_view text, std::size_t at) {
  return (at + 1 == text.size() || !isDependentVowel(text[at + 1])) && followsVirama(text, at);
}

// /$L $M* ZWJ $V $M₁* $L/, the joiner at at before a virama asking for the
// following consonant's post-base form (the Bengali ya-phala after ra).
bool formsPostBaseConsonant(std::u32string_view text, std::size_t at) {
  std::size_t after = at + 1;
  if (after == text.size() || !isVirama(text[after])) return false;
  ++after;
  while (after < text.size() && isCombiningNonspacingMark(text[after])) ++after;
  return after < text.size() && isLetter(text[after]) && letterWithMarksEndsBefore(text, at);
}

// /$LJ $T* ZWJ/ or /ZWJ $T* $RJ/: the joiner at at joins a cursive letter
// to it, and so asks for the letter's joining form where nothing else would
// (an abbreviation in Urdu, a letter shown as it is inside a word).
bool causesCursiveJoining(std::u32string_view text, std::size_t at) {
  std::size_t before = at;
  while (before > 0 && isTransparent(text[before - 1])) --before;
  std::size_t after = at + 1;
  while (after < text.size() && isTransparent(text[after])) ++after;
  return (before > 0 && joinsOnItsLeft(text[before - 1])) ||
         (after < text.size() && joinsOnItsRight(text[after]));
}

// A variation selector right after the character whose form it chooses: an
// emoji or text presentation sequence, a standardized variation sequence, an
// ideographic variation sequence (any of U+E0100..U+E01EF after a unified
// ideograph, as the Ideographic Variation Database registers them by the
// hundred), or a free variation selector after a Mongolian letter.
bool choosesVariant(std::u32string_view text, std::size_t at) {
  if (at == 0) return false;
  const char32_t base = text[at - 1];
  const char32_t selector = text[at];
  if (selector == kTextPresentationSelector || selector == kEmojiPresentationSelector) {
    if (isEmoji(base)) return true;
  }
  if (isIdeographicSelector(selector) && isUnifiedIdeograph(base)) return true;
  if (isMongolianSelector(selector) && isMongolianLetter(base)) return true;
  return isStandardizedVariant(base, selector);
}

bool isDefinedAt(std::u32string_view text, std::size_t at) {
  switch (text[at]) {
    case kZeroWidthJoiner:
      return (emojiElementEndsBefore(text, at) && emojiElementStartsAt(text, at + 1)) ||
             formsConjunct(text, at) || formsPostBaseConsonant(text, at) ||
             causesCursiveJoining(text, at);
    case kZeroWidthNonJoiner:
      return breaksCursiveJoining(text, at) || splitsConjunct(text, at);
    default:
      return isVariationSelector(text[at]) && choosesVariant(text, at);
  }
}

}  // namespace

std::size_t definedSequenceEnd(std::u32string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  if (isTagSpec(text[at]) || text[at] == kCancelTag) return tagSequenceEnd(text, at);
  return isDefinedAt(text, at) ? at + 1 : at;
}

bool isPartOfDefinedSequence(std::u32string_view text, std::size_t at) {
  return definedSequenceEnd(text, at) > at;
}

}  // namespace pcbnames::unicode
