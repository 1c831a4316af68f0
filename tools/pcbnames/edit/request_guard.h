// Which requests the editor's server answers: those that carry the session's
// token, name the loopback address and the server's port as their Host (a
// page of another site that a DNS name rebinds to the loopback address names
// its own), and come from no other site's page (Origin).
#ifndef PCBNAMES_EDIT_REQUEST_GUARD_H
#define PCBNAMES_EDIT_REQUEST_GUARD_H

#include <optional>
#include <string>

namespace pcbnames::edit {

struct RequestFacts {
  std::string path;
  std::optional<std::string> host;
  std::optional<std::string> origin;
};

struct Refusal {
  int status;  // the HTTP status
  const char* reason;
};

// Nothing for a request that may be answered, else why not.
std::optional<Refusal> refusalOf(const RequestFacts& request, const std::string& token, int port);

}  // namespace pcbnames::edit

#endif
