// The member name that a careless hand or an editor may have meant, for the
// look-alikes of "cn" and "en".
#ifndef PCBNAMES_FINDINGS_MEANT_NAME_H
#define PCBNAMES_FINDINGS_MEANT_NAME_H

#include <string>

namespace pcbnames {

// The name as a reader takes it: normalised and folded by ICU (NFKC with
// case folding, marks, control and default-ignorable characters removed),
// look-alike letters of other scripts taken for the Latin ones, white space
// and invisible characters cut; the name itself where anything but ASCII is
// left.
std::string meantName(const std::string& name);

// What a member name that reads as "cn" or "en" has that the real one does
// not, as a phrase: "another letter case", "full-width letters", "a Cyrillic
// letter", "white space", "an invisible character", "a combining mark", and
// the like, several joined by commas and "and".
std::string lookAlikeDifference(const std::string& name);

}  // namespace pcbnames

#endif
