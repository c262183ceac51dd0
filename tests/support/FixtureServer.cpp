#include "FixtureServer.h"

#include <libsoup/soup.h>

#include <stdexcept>

namespace testing_support {

FixtureServer::FixtureServer() : server_(soup_server_new(nullptr, nullptr)) {
  soup_server_add_handler(server_, nullptr, &FixtureServer::Handle, this, nullptr);
  GError* error = nullptr;
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
  g_object_unref(loopback);
  const bool ok = soup_server_listen(server_, address, SoupServerListenOptions(0), &error);
  g_object_unref(address);
  if (!ok) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("fixture server: " + message);
  }
  GSList* uris = soup_server_get_uris(server_);
  port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

FixtureServer::~FixtureServer() {
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

void FixtureServer::Add(const std::string& path, const std::string& body,
                        const std::string& contentType) {
  pages_[path] = {body, contentType, false};
}

void FixtureServer::Stall(const std::string& path) { pages_[path].stall = true; }

void FixtureServer::Delay(const std::string& path, int ms) { pages_[path].delayMs = ms; }

std::string FixtureServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string FixtureServer::Url(const std::string& pathAndQuery) const {
  return "http://" + Host() + pathAndQuery;
}

void FixtureServer::Handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                           void* self) {
  auto& server = *static_cast<FixtureServer*>(self);
  if (std::string(soup_server_message_get_method(message)) == "POST") {
    SoupMessageBody* body = soup_server_message_get_request_body(message);
    GBytes* bytes = soup_message_body_flatten(body);
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    server.posts_.push_back({path, std::string(data ? data : "", size)});
    g_bytes_unref(bytes);
  }
  auto page = server.pages_.find(path);
  if (page == server.pages_.end()) {
    soup_server_message_set_status(message, 404, nullptr);
    return;
  }
  if (page->second.stall) {
    soup_server_message_pause(message);
    return;
  }
  soup_server_message_set_status(message, 200, nullptr);
  soup_server_message_set_response(message, page->second.contentType.c_str(), SOUP_MEMORY_COPY,
                                   page->second.body.data(), page->second.body.size());
  if (page->second.delayMs > 0) {
    soup_server_message_pause(message);
    g_object_ref(message);
    g_timeout_add(
        page->second.delayMs,
        [](gpointer data) {
          auto* paused = static_cast<SoupServerMessage*>(data);
          soup_server_message_unpause(paused);
          g_object_unref(paused);
          return G_SOURCE_REMOVE;
        },
        message);
  }
}

}  // namespace testing_support
