// The editor's server: the page and its requests on the loopback interface
// alone, for one file, until the last page has been closed for a while.
#ifndef PCBNAMES_EDIT_EDIT_SERVER_H
#define PCBNAMES_EDIT_EDIT_SERVER_H

#include <ostream>
#include <string>

namespace pcbnames::edit {

struct ServerOptions {
  std::string file;
  int port = 0;  // 0: a free one
  bool openBrowser = true;
};

// How long the server waits before it stops: after the last page said it
// was closed; after the last request of any page (a browser sends the
// heartbeat of a page in the background once a minute only); for the first
// page to open.
constexpr int kPageClosedSeconds = 5;
constexpr int kPageGoneSeconds = 150;
constexpr int kFirstPageSeconds = 600;

enum class EditorEnd { kAllSaved, kUnsaved, kNotStarted };

// Serves the editor of options.file, printing its address on out, until the
// waits above have passed. kNotStarted where no port could be bound, with why on error.
EditorEnd serveEditor(const ServerOptions& options, std::ostream& out, std::ostream& error);

}  // namespace pcbnames::edit

#endif
