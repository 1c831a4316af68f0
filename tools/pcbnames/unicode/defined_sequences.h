// Invisible characters that a sequence defined by Unicode needs, and so show
// as meant: the selectors, tags and joiners of emoji sequences well-formed by
// the grammar of Unicode Technical Standard #51 (whether or not recommended
// for general interchange), the variation selectors of the variation
// sequences that Unicode's data define, and the joiners where a script's
// spelling gives them a role (the contexts of Unicode Standard Annex #31, a
// post-base consonant, cursive joining). Anywhere else such a character
// hides a difference.
#ifndef PCBNAMES_UNICODE_DEFINED_SEQUENCES_H
#define PCBNAMES_UNICODE_DEFINED_SEQUENCES_H

#include <cstddef>
#include <string_view>

namespace pcbnames::unicode {

// For text[at], a default-ignorable code point of text: the end of the part
// of a defined sequence that starts with it, or at where it belongs to no
// defined sequence. Every code point from at up to that end belongs to the
// sequence, so a caller that loops over the text goes on from there: a tag
// sequence is taken whole from its first tag character on, and so read once
// however long it is. For any other code point, and for at past the text,
// the end is at. Values beyond U+10FFFF (such as a reader's marks for
// ill-formed bytes) match nothing.
//
// Defined are, by the emoji grammar:
// - U+FE0E or U+FE0F after an emoji character (Emoji=Yes): a text or emoji
//   presentation sequence. The selector of a keycap sequence such as
//   1 U+FE0F U+20E3 is one, as [0-9#*] are emoji characters.
// - U+E0020..U+E007E, one or more, then U+E007F, after a tag base (an emoji
//   character, a modifier sequence or a presentation sequence): a tag
//   sequence, such as the flag of England.
// - U+200D between two elements of an emoji ZWJ sequence: the one before
//   ends in an emoji character (alone, or the modifier of a modifier
//   sequence) or is a presentation sequence; the one after starts with an
//   emoji character.
// by the variation sequences, a selector right after its base:
// - a pair of StandardizedVariants.txt (embedded at build time);
// - U+E0100..U+E01EF after a unified ideograph (Unified_Ideograph=Yes): an
//   ideographic variation sequence;
// - a variation selector of Mongolian script (the free variation selectors)
//   after a letter that Mongolian script writes (Script_Extensions);
// and by the joiner contexts:
// - U+200C between a left- or dual-joining and a right- or dual-joining
//   character, with only transparent ones between (A1: Persian, Arabic); or
//   after a letter, nonspacing marks, a virama (combining class 9) and
//   nonspacing marks of a nonzero class, before such marks and a letter (A2).
// - U+200D after the same letter, marks and virama, and not before a
//   dependent vowel sign (B: the Marathi eyelash-ra, Malayalam chillus);
//   after a letter and nonspacing marks, before a virama, such marks and a
//   letter (a post-base form: the Bengali ya-phala after ra);
//   or next to a letter that joins cursively towards it (Joining_Type
//   left- or dual-joining before it, right- or dual-joining after it, with
//   only transparent ones between), whose joining form it asks for (Urdu,
//   Arabic, Syriac, Mongolian).
std::size_t definedSequenceEnd(std::u32string_view text, std::size_t at);

// Whether text[at] belongs to a defined sequence as above.
bool isPartOfDefinedSequence(std::u32string_view text, std::size_t at);

}  // namespace pcbnames::unicode

#endif
