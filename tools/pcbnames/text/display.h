// Names, identifiers and paths as a screen shows them: what would break a
// line or a column, send terminal escapes, or hide a difference, in a visible
// escaped form. Every escape is spelled as JSON spells it: \b, \f, \n, \r,
// \t, \\, \" and otherwise \uXXXX in upper case (a surrogate pair beyond the
// BMP).
#ifndef PCBNAMES_TEXT_DISPLAY_H
#define PCBNAMES_TEXT_DISPLAY_H

#include <string>
#include <string_view>
#include <utility>

namespace pcbnames {

// A name between double quotes, as check's messages quote it: the quote and
// the backslash escaped, and exactly the characters that screenTrapsOf marks
// (text/screen_traps.h), the traps that check names.
std::string quoted(std::string_view text);

// A key, a member name or a word of the command line between double quotes:
// everything but printable ASCII escaped (a byte that is not UTF-8 as \xHH),
// so that no two of them that differ look alike.
std::string quotedIdentifier(std::string_view text);

// A name for a column of tab-separated output: the backslash escaped, and
// exactly the characters that screenTrapsOf marks.
std::string visible(std::string_view text);
// Appends visible(text) to out.
void appendVisible(std::string& out, std::string_view text);

// Two names that differ only in what a screen does not show
// (looksAlikeOnScreen), for columns as visible() gives them, and with the
// characters of the part where they differ escaped besides, all but the
// printable ASCII ones other than the space, so that the difference shows.
std::pair<std::string, std::string> revealed(std::string_view before, std::string_view after);

// A path as messages show it, everywhere alike: as it is, so that editors can
// take a "path:line:column:" place, but with control characters, line
// separators and bidirectional controls escaped. Backslashes, invisible
// characters and bytes that are not UTF-8 stay, so that the path can be
// copied. An empty path shows as "".
std::string shownPath(std::string_view path);

}  // namespace pcbnames

#endif
