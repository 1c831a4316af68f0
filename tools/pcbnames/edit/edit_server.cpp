/*
 * Serves one file's editor over two loopback listeners that share a port, one EditSession and one
 * PageSigns. Routes installs the same handlers on both servers, and each request first passes
 * refusalOf, which checks its path, Host and Origin. POST requests note in PageSigns that a page
 * is alive or closed and then call the session, on the servers' threads. Meanwhile serveEditor's
 * own thread polls PageSigns and, once the waits have run out, stops the servers, joins their
 * threads and only then asks the session about unsaved edits.
 */
#include "edit/edit_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "edit/browser.h"
#include "edit/edit_session.h"
#include "edit/page_assets.h"
#include "edit/request_guard.h"

namespace pcbnames::edit {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A request body larger than any edit or save of the page.
constexpr std::size_t kMaxBody = 1 << 20;
// The pause between two looks at PageSigns, so the server ends up to about this much after a wait
// has run out.
constexpr int kPollMilliseconds = 200;

// The page's own resources alone: no other site, no inline script, no
// framing.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// 128 random bits as hexadecimal: what the address holds and every request
// must carry.
std::string randomToken() {
  std::random_device device;
  std::string token;
  // Four words of eight digits each, highest four bits first, give 32 digits. Leading zeros are
  // kept: a word of 0x2A is written 0000002a, so the token's length does not vary.
  for (int word = 0; word < 4; ++word) {
    const std::uint32_t bits = device();
    for (int shift = 28; shift >= 0; shift -= 4) token += "0123456789abcdef"[(bits >> shift) & 15U];
  }
  return token;
}

// An absent header stays distinct from an empty one, and refusalOf depends on that: a request
// without an Origin may pass, while one with an empty Origin is refused.
std::optional<std::string> headerOf(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  return request.get_header_value(name);
}

void sendJson(httplib::Response& response, const json& body) {
  // With the replace handler, bytes that are not UTF-8 go out as U+FFFD; the default handler would
  // throw in dump instead. Text from the edited file can bring such bytes here.
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                       "application/json; charset=utf-8");
}

// What the server last heard from a page: when (steady clock ticks, 0 for
// never), and whether it was that the page was closed.
struct PageSigns {
  // Atomic, as the servers' threads write both fields while serveEditor's thread reads them
  // without a lock.
  std::atomic<Clock::rep> lastHeard{0};
  std::atomic<bool> closed{false};
};

// Whether the server should stop, by what it heard from the pages.
bool pagesGone(const PageSigns& signs, Clock::time_point start) {
  const Clock::rep heard = signs.lastHeard;
  const Clock::time_point now = Clock::now();
  // Until the first POST the wait runs from the server's start. Fetching the page itself does not
  // count, as the GET handlers leave PageSigns alone.
  if (heard == 0) return now - start > std::chrono::seconds(kFirstPageSeconds);
  const Clock::duration quiet = now - Clock::time_point(Clock::duration(heard));
  // The last POST decides which wait holds. After 20 seconds of quiet the server goes on if that
  // was a heartbeat (20 is under 150), but stops if it was "bye" (20 is over 5). A page that is
  // reloaded and posts again within the five seconds clears closed and keeps the server up.
  return quiet > std::chrono::seconds(signs.closed ? kPageClosedSeconds : kPageGoneSeconds);
}

// The page's requests, answered for one session.
class Routes {
 public:
  Routes(EditSession& session, std::string token, PageSigns& signs)
      : session_(session), token_(std::move(token)), signs_(signs) {}

  // The port comes by reference because the handlers are installed before it is known: with port 0
  // the system picks it at the bind. The caller's variable must therefore outlive the server and
  // have its final value before the server listens.
  void install(httplib::Server& server, const int& port) const {
    server.set_payload_max_length(kMaxBody);
    server.set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"Cache-Control", "no-store"},
                                {"Cross-Origin-Resource-Policy", "same-origin"},
                                {"X-Frame-Options", "DENY"}});
    // The handlers run long after install has returned, so they capture copies of the token and
    // paths, not references to locals.
    const std::string token = token_;
    server.set_pre_routing_handler(
        [token, &port](const httplib::Request& request, httplib::Response& response) {
          const auto refusal = refusalOf(
              {request.path, headerOf(request, "Host"), headerOf(request, "Origin")}, token, port);
          // Unhandled lets the server go on to the routes below; Handled ends the request with the
          // refusal already in the response.
          if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
          response.status = refusal->status;
          response.set_content(std::string(refusal->reason) + "\n", "text/plain; charset=utf-8");
          return httplib::Server::HandlerResponse::Handled;
        });
    const std::string root = "/" + token_;
    // The closing slash matters to relative links: from "/token/" the browser resolves "editor.js"
    // to "/token/editor.js", but from "/token" it would ask for "/editor.js", which the guard
    // refuses.
    server.Get(root, [root](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(root + "/");
    });
    // The pattern has no slash, so a name cannot reach into a subpath. It has no digits or
    // capitals either: a new asset with such a name would not be found until the pattern allows
    // it.
    server.Get(root + "/([a-z_.-]*)",
               [](const httplib::Request& request, httplib::Response& response) {
                 const std::string name =
                     request.matches[1].str().empty() ? "index.html" : request.matches[1].str();
                 const auto asset = pageAsset(name);
                 if (!asset) {
                   response.status = 404;
                   return;
                 }
                 response.set_content(std::string(asset->bytes), asset->type);
               });
    // Pointers to the caller's objects, which the handlers keep: the session and the signs must
    // outlive the server, while the Routes object need not.
    EditSession* session = &session_;
    PageSigns* signs = &signs_;
    // Registers one POST route whose answer turns the request's object into the reply's JSON. The
    // outer lambda may hold references as it is used only within install; the handler it registers
    // copies what it needs.
    const auto api = [&server, &root, signs](const std::string& name, auto&& answer) {
      server.Post(root + "/api/" + name, [answer, signs, name](const httplib::Request& request,
                                                               httplib::Response& response) {
        // Noted before the body is read, so even a request that ends in status 400 counts as a
        // sign of life. Any name but "bye" sets closed back to false.
        signs->closed = name == "bye";
        signs->lastHeard = Clock::now().time_since_epoch().count();
        json body = json::object();
        // An empty body stands for an empty object. Parsing without exceptions yields a discarded
        // value for malformed text, and valid JSON that is no object, such as [1], is turned away
        // as well.
        if (!request.body.empty()) {
          body = json::parse(request.body, nullptr, false);
          if (body.is_discarded() || !body.is_object()) {
            response.status = 400;
            return;
          }
        }
        try {
          sendJson(response, answer(body));
        } catch (const json::exception& failure) {
          // A request that lacks what its edit needs.
          response.status = 400;
          response.set_content(failure.what(), "text/plain; charset=utf-8");
        }
      });
    };
    api("state", [session](const json&) { return session->state(); });
    api("edit", [session](const json& body) { return session->edit(body); });
    api("review", [session](const json& body) { return session->review(body); });
    api("save", [session](const json& body) { return session->save(body); });
    api("reload", [session](const json&) { return session->reload(); });
    api("text", [session](const json&) { return json{{"text", session->text()}}; });
    api("alive", [session](const json&) { return session->heartbeat(); });
    // The handler above has already noted the closing, so nothing is left to do for the session.
    api("bye", [](const json&) { return json::object(); });
  }

  // The path of the page, with the token.
  std::string address() const { return "/" + token_ + "/"; }

 private:
  EditSession& session_;
  std::string token_;
  PageSigns& signs_;
};

}  // namespace

EditorEnd serveEditor(const ServerOptions& options, std::ostream& out, std::ostream& error) {
  // The session, the signs and the port are declared before the servers, whose handlers refer to
  // them, and so are destroyed after them.
  EditSession session(options.file);
  PageSigns signs;
  const Routes routes(session, randomToken(), signs);
  int port = options.port;
  httplib::Server ipv4;
  httplib::Server ipv6;
  routes.install(ipv4, port);
  routes.install(ipv6, port);
  // bind_to_any_port returns the chosen port, or a negative number where it fails. The other
  // branch sets -1 itself, so one test below covers both.
  if (port == 0) {
    port = ipv4.bind_to_any_port("127.0.0.1");
  } else if (!ipv4.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    error << "pcbnames: cannot listen on 127.0.0.1";
    if (options.port != 0) error << " port " << options.port;
    error << '\n';
    return EditorEnd::kNotStarted;
  }
  // ::1 where the system has IPv6; the address printed is 127.0.0.1's.
  const bool both = ipv6.bind_to_port("::1", port);
  std::vector<std::thread> listeners;
  // Started only after port has its final value, since the guard reads it on these threads without
  // a lock.
  listeners.emplace_back([&ipv4] { ipv4.listen_after_bind(); });
  if (both) listeners.emplace_back([&ipv6] { ipv6.listen_after_bind(); });

  const std::string address = "http://127.0.0.1:" + std::to_string(port) + routes.address();
  out << "pcbnames edit: " << address << '\n' << std::flush;
  // A browser that does not open is no failure of the server: the address is already printed and
  // the wait for a first page runs all the same.
  if (options.openBrowser && !openInBrowser(address)) {
    error << "pcbnames: cannot open a browser; open the address above\n";
  }
  const Clock::time_point start = Clock::now();
  while (!pagesGone(signs, start)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
  }
  // stop makes listen_after_bind return, without which the joins below would not end. The joins
  // cannot be left out: destroying a thread that is still joinable terminates the program.
  ipv4.stop();
  ipv6.stop();
  for (std::thread& listener : listeners) listener.join();
  // Read after the joins, when no request can change the session any more.
  const bool unsaved = session.unsaved();
  out << "pcbnames edit: no page open; stopped" << (unsaved ? ", edits not saved" : "") << '\n';
  return unsaved ? EditorEnd::kUnsaved : EditorEnd::kAllSaved;
}

}  // namespace pcbnames::edit
