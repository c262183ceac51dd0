/*
 * Serves pages set by the test over HTTP on the loopback address, from inside the test process.
 * Requests are handled while the GLib main context is iterated, so a test must keep its loop
 * running to get answers. The setters fill a map by path, which Handle consults for each request
 * while also recording counts and POST bodies.
 */
#include "FixtureServer.h"

#include <libsoup/soup.h>

#include <stdexcept>

#include "own/GLib.h"

namespace testing_support {

FixtureServer::FixtureServer() : server_(soup_server_new(nullptr, nullptr)) {
  // The null path makes this the handler for all paths. It receives `this`, so the object must
  // stay at its address while the server runs.
  soup_server_add_handler(server_.get(), nullptr, &FixtureServer::Handle, this, nullptr);
  own::GErrorPtr error;
  const own::GObjectPtr<GInetAddress> loopback(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  // Port 0 lets the system choose a free one, so servers running side by side do not collide; the
  // real number is read back below.
  const own::GObjectPtr<GSocketAddress> address(g_inet_socket_address_new(loopback.get(), 0));
  if (!soup_server_listen(server_.get(), address.get(), SoupServerListenOptions(0), error.out()))
    throw std::runtime_error(std::string("fixture server: ") + error->message);
  GSList* uris = soup_server_get_uris(server_.get());
  port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  // The caller owns both the list and its URIs, so both are released.
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

FixtureServer::~FixtureServer() { soup_server_disconnect(server_.get()); }

void FixtureServer::Add(const std::string& path, const std::string& body,
                        const std::string& contentType) {
  // Adding a path again replaces its body and type but keeps its stall, delay and headers.
  Page& page = pages_[path];
  page.body = body;
  page.contentType = contentType;
}

// Creates the entry if the path is new, so a stalled path needs no Add.
void FixtureServer::Stall(const std::string& path) { pages_[path].stall = true; }

void FixtureServer::Delay(const std::string& path, int ms) { pages_[path].delayMs = ms; }

void FixtureServer::Header(const std::string& path, const std::string& name,
                           const std::string& value) {
  pages_[path].headers.emplace_back(name, value);
}

std::string FixtureServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string FixtureServer::Url(const std::string& pathAndQuery) const {
  return "http://" + Host() + pathAndQuery;
}

void FixtureServer::Handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                           void* self) {
  auto& server = *static_cast<FixtureServer*>(self);
  // Counted before the lookup, so requests that end in 404 or stall are included.
  ++server.requests_[path];
  if (std::string(soup_server_message_get_method(message)) == "POST") {
    SoupMessageBody* body = soup_server_message_get_request_body(message);
    const own::GBytesPtr bytes(soup_message_body_flatten(body));
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    // An empty body may come with a null data pointer, which std::string must not be given.
    server.posts_.push_back({path, std::string(data ? data : "", size)});
  }
  auto page = server.pages_.find(path);
  if (page == server.pages_.end()) {
    soup_server_message_set_status(message, 404, nullptr);
    return;
  }
  if (page->second.stall) {
    // Nothing resumes this message, so the client waits without even a status line.
    soup_server_message_pause(message);
    return;
  }
  soup_server_message_set_status(message, 200, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : page->second.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  // The body is copied, so a later Add cannot alter a reply that is still being delayed or sent.
  soup_server_message_set_response(message, page->second.contentType.c_str(), SOUP_MEMORY_COPY,
                                   page->second.body.data(), page->second.body.size());
  if (page->second.delayMs > 0) {
    soup_server_message_pause(message);
    // The timeout holds a reference of its own, given back when the source goes.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, page->second.delayMs,
        [](gpointer data) {
          soup_server_message_unpause(static_cast<SoupServerMessage*>(data));
          return G_SOURCE_REMOVE;
        },
        g_object_ref(message), g_object_unref);
  }
}

}  // namespace testing_support
