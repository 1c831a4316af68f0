// What characters do to a screen that shows them: the control characters,
// separators, bidirectional controls and invisible characters that break,
// reorder or hide the text around them, by ICU's character properties;
// and, for a name as a whole, the one rule of which of its characters are
// traps. check names every trap that this rule finds, and every escape of a
// name (list's and diff's columns, the names that check quotes) escapes
// exactly the characters that it marks.
#ifndef PCBNAMES_TEXT_SCREEN_TRAPS_H
#define PCBNAMES_TEXT_SCREEN_TRAPS_H

#include <string_view>
#include <vector>

namespace pcbnames {

// What a character does to a screen that shows it: nothing, or one of the
// traps that change or hide the text around it.
enum class ScreenTrap {
  kNone,
  kControl,        // C0, DEL or C1: line breaks, gaps, terminal escapes
  kLineSeparator,  // U+2028, U+2029: line breaks for editors and scripts
  kBidirectional,  // embeddings, overrides, isolates and marks: reorder text
  kInvisible,      // other default-ignorable characters: zero-width, soft hyphen
  // The traps that only a character's place in a name makes:
  kLoneMark,  // a combining mark at the start or after a trap: it lands on what stands before
  kLoneRegionalIndicator,  // a regional indicator without the other of its flag's pair
  kEdgeWhiteSpace,         // white space of any kind, or a braille blank, at the start or the end
  kBlank,                  // a character of a name that shows nothing at all
  kNotNormalized,          // a character that normalization form C changes
};

// The trap of a character wherever it stands: kNone to kInvisible.
ScreenTrap screenTrapOf(char32_t codePoint);

// The trap of every code point of a name, kNone where there is none:
// - a control character, a line or paragraph separator, a bidirectional
//   control, each wherever it stands;
// - an invisible character, unless a sequence that Unicode defines needs it
//   (an emoji sequence, a joiner that a script's spelling needs);
// - in a name that shows nothing (only white space, invisible characters and
//   combining marks), every character but the controls: kBlank;
// - otherwise white space and braille blanks before the first character that
//   shows and after the last, kEdgeWhiteSpace; a combining mark with only
//   such characters or traps before it, or right after a trap, kLoneMark;
// - a regional indicator that pairs with no other: screens read a run of
//   them two by two into flags, from its start, so the one of a run of one
//   and the last of any run of odd length, kLoneRegionalIndicator;
// - in a name that normalization form C changes, the characters beyond ASCII
//   of the part it changes, kNotNormalized.
std::vector<ScreenTrap> screenTrapsOf(std::u32string_view name);

// Whether text is free of traps on sight, without decoding it: every
// character printable ASCII or a CJK unified ideograph of U+4E00 to U+9FFF,
// none of which is a trap, a mark or changed by normalization form C, and no
// space at either end. screenTrapsOf marks nothing in such a text. Most
// names are such.
bool isPlainName(std::string_view text);

// The first trap of screenTrapsOf(text) other than a control character, or
// kNone.
ScreenTrap screenTrapIn(std::string_view text);

// Whether a code point shows as nothing or as a mere gap: white space, screen
// traps, default-ignorable characters, the braille blank.
bool isInvisible(char32_t codePoint);

// Whether a code point is an assigned character that Unicode makes
// default-ignorable (zero-width characters, joiners, selectors, tags, the
// soft hyphen). The unassigned code points of those ranges are not taken for
// invisible: a name holds them by mistake rather than to hide a difference,
// and they show as what they are.
bool isDefaultIgnorable(char32_t codePoint);

// Whether a code point is white space of any kind (Unicode's space
// separators) or the braille blank, which shows as one.
bool isWhiteSpace(char32_t codePoint);

// Whether a code point is a combining mark.
bool isMark(char32_t codePoint);

// Whether two different texts differ only in what a screen does not show:
// the same once in normalization form C, without the invisible characters
// and bidirectional controls that screenTrapsOf marks, with every kind of
// white space taken as a space and none at either end.
bool looksAlikeOnScreen(std::string_view a, std::string_view b);

// Whether a screen shows nothing of a name: it is empty, or every character
// of it is white space, an invisible character or a bidirectional control,
// all of which the comparison on screen leaves out. looksAlikeOnScreen
// keeps the invisible characters of such a name, which screenTrapsOf marks
// blank as a whole rather than invisible one by one.
bool showsNothing(std::string_view name);

}  // namespace pcbnames

#endif
