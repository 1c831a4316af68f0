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

// How long the server waits for a page's heartbeat before it stops, and for
// the first page to open.
constexpr int kPageGoneSeconds = 30;
constexpr int kFirstPageSeconds = 600;

enum class EditorEnd { kAllSaved, kUnsaved, kNotStarted };

// Serves the editor of options.file, printing its address on out, until no
// page has been heard of for kPageGoneSeconds (kFirstPageSeconds before the
// first). kNotStarted where no port could be bound, with why on error.
EditorEnd serveEditor(const ServerOptions& options, std::ostream& out, std::ostream& error);

}  // namespace pcbnames::edit

#endif
