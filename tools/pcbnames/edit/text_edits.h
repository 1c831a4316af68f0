// The edits that the table makes, as byte edits of the file's text at the
// places that the located reading gives: a name set, a code added, removed or
// renumbered. Every byte that the edit is not about stays as it was.
#ifndef PCBNAMES_EDIT_TEXT_EDITS_H
#define PCBNAMES_EDIT_TEXT_EDITS_H

#include <cstdint>
#include <string>

#include "base/expected.h"

namespace pcbnames::edit {

// Why the table cannot make an edit, in the page's words.
struct EditRefusal {
  std::string reason;
};

using EditedText = Expected<std::string, EditRefusal>;

// The "en" or "cn" (field) of the entry that lookups find for code set to
// name: the last such member's string replaced, or a member added first in
// the entry where it has none.
EditedText withName(const std::string& text, std::int32_t code, const std::string& field,
                    const std::string& name);
// A new entry for code, with empty names, after the last member of the root.
EditedText withCode(const std::string& text, std::int32_t code);
// Every member of the root whose key is the key of code's entry, removed.
EditedText withoutCode(const std::string& text, std::int32_t code);
// Every member of the root whose key is the key of code's entry, given the
// key of to.
EditedText renumbered(const std::string& text, std::int32_t code, std::int32_t to);

}  // namespace pcbnames::edit

#endif
