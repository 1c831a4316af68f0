// The default browser of the desktop, opened on the editor's address.
#ifndef PCBNAMES_EDIT_BROWSER_H
#define PCBNAMES_EDIT_BROWSER_H

#include <string>

namespace pcbnames::edit {

// Asks the desktop to open url; false where it could not be asked.
bool openInBrowser(const std::string& url);

}  // namespace pcbnames::edit

#endif
