#include "edit/request_guard.h"

namespace pcbnames::edit {
namespace {

// The names of the server in a Host header: the loopback addresses and the
// name that every system gives them.
bool isOwnHost(const std::string& host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  for (const char* name : {"127.0.0.1", "[::1]", "localhost"}) {
    if (host == name + suffix) return true;
  }
  return false;
}

}  // namespace

std::optional<Refusal> refusalOf(const RequestFacts& request, const std::string& token, int port) {
  if (!request.host || !isOwnHost(*request.host, port)) {
    return Refusal{403, "the Host is not this server's loopback address and port"};
  }
  if (request.origin &&
      !isOwnHost(request.origin->substr(0, 7) == "http://" ? request.origin->substr(7) : "",
                 port)) {
    return Refusal{403, "the request comes from another site"};
  }
  const std::string prefix = "/" + token;
  if (request.path != prefix && request.path.rfind(prefix + "/", 0) != 0) {
    return Refusal{404, "the address lacks the session's token"};
  }
  return std::nullopt;
}

}  // namespace pcbnames::edit
