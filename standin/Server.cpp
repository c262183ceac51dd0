#include "Server.h"

#include <glib-unix.h>
#include <libsoup/soup.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "Site.h"
#include "own/GLib.h"

namespace standin {
namespace {

struct ServerState {
  Site site;
  int delayMs;
  bool printPosts;
  bool printRequests;
};

// An answer held back for a while. The client may go away first: then libsoup finishes the
// message and it must not be resumed.
struct Delayed {
  own::GObjectPtr<SoupServerMessage> message;
  gulong finishedHandler = 0;
  bool finished = false;
};

std::map<std::string, std::string> ToMap(GHashTable* table) {
  std::map<std::string, std::string> map;
  if (table == nullptr) return map;
  GHashTableIter iter;
  gpointer key = nullptr, value = nullptr;
  g_hash_table_iter_init(&iter, table);
  while (g_hash_table_iter_next(&iter, &key, &value))
    map.emplace(static_cast<const char*>(key), value ? static_cast<const char*>(value) : "");
  return map;
}

Request ReadRequest(SoupServerMessage* message, const char* path, GHashTable* query) {
  Request request;
  request.method = soup_server_message_get_method(message);
  request.path = path;
  request.query = ToMap(query);
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
  if (const char* cookie = soup_message_headers_get_one(headers, "Cookie"))
    request.cookieHeader = cookie;
  if (GSocketAddress* local = soup_server_message_get_local_address(message);
      local && G_IS_INET_SOCKET_ADDRESS(local))
    request.localPort = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
  if (request.method == "POST") {
    const own::GBytesPtr body(
        soup_message_body_flatten(soup_server_message_get_request_body(message)));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body.get(), &size));
    // soup_form_decode wants a terminated string, which the body need not be.
    const std::string text(data ? data : "", size);
    const own::GHashTablePtr form(soup_form_decode(text.c_str()));
    request.form = ToMap(form.get());
  }
  return request;
}

// One line: "POST", the path and the body still form-encoded (which keeps it on one line).
void PrintPost(SoupServerMessage* message, const char* path) {
  const own::GBytesPtr body(
      soup_message_body_flatten(soup_server_message_get_request_body(message)));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(body.get(), &size));
  std::printf("POST %s %.*s\n", path, static_cast<int>(size), data ? data : "");
  std::fflush(stdout);
}

// One line: "REQUEST", the method and the address as it came (path and query).
void PrintRequest(SoupServerMessage* message, const char* path) {
  GUri* uri = soup_server_message_get_uri(message);
  const char* query = uri ? g_uri_get_query(uri) : nullptr;
  std::printf("REQUEST %s %s%s%s\n", soup_server_message_get_method(message), path,
              query ? "?" : "", query ? query : "");
  std::fflush(stdout);
}

void WriteResponse(SoupServerMessage* message, const Response& response) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : response.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  soup_server_message_set_status(message, response.status, nullptr);
  // An answer without content (204) has no type either.
  soup_server_message_set_response(
      message, response.contentType.empty() ? nullptr : response.contentType.c_str(),
      SOUP_MEMORY_COPY, response.body.data(), response.body.size());
}

// Sends the head and half the body by hand, then closes the connection: a transfer that breaks
// off, as when a server or a link fails mid-answer.
void CutShort(SoupServerMessage* message, const Response& response) {
  std::string raw = "HTTP/1.1 " + std::to_string(response.status) + " " +
                    soup_status_get_phrase(response.status) + "\r\n";
  if (!response.contentType.empty()) raw += "Content-Type: " + response.contentType + "\r\n";
  for (const auto& [name, value] : response.headers) raw += name + ": " + value + "\r\n";
  // No "Connection: close": with it a client may take the early end for the body's end.
  raw += "Content-Length: " + std::to_string(response.body.size()) + "\r\n\r\n";
  raw += response.body.substr(0, response.body.size() / 2);
  const own::GObjectPtr<GIOStream> stream(soup_server_message_steal_connection(message));
  g_output_stream_write_all(g_io_stream_get_output_stream(stream.get()), raw.data(), raw.size(),
                            nullptr, nullptr, nullptr);
  g_io_stream_close(stream.get(), nullptr, nullptr);
}

void OnDelayedFinished(SoupServerMessage*, gpointer data) {
  static_cast<Delayed*>(data)->finished = true;
}

// The rest of a body sent in two parts.
struct Rest {
  Delayed delayed;
  std::string bytes;
};

gboolean OnRestDue(gpointer data) {
  std::unique_ptr<Rest> rest(static_cast<Rest*>(data));
  SoupServerMessage* const message = rest->delayed.message.get();
  g_signal_handler_disconnect(message, rest->delayed.finishedHandler);
  if (rest->delayed.finished) return G_SOURCE_REMOVE;
  SoupMessageBody* const body = soup_server_message_get_response_body(message);
  soup_message_body_append(body, SOUP_MEMORY_COPY, rest->bytes.data(), rest->bytes.size());
  soup_message_body_complete(body);
  soup_server_message_unpause(message);
  return G_SOURCE_REMOVE;
}

// The head and the first half of the body now, the rest after `afterMs`: a picture that the
// browser has begun to receive and can already draw in part.
void SendInTwoParts(SoupServerMessage* message, const Response& response, int afterMs) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : response.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  soup_message_headers_set_content_type(headers, response.contentType.c_str(), nullptr);
  soup_message_headers_set_content_length(headers, response.body.size());
  soup_server_message_set_status(message, response.status, nullptr);
  const std::size_t half = response.body.size() / 2;
  soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY,
                           response.body.data(), half);
  auto* rest =
      new Rest{{own::GObjectPtr<SoupServerMessage>::Ref(message)}, response.body.substr(half)};
  rest->delayed.finishedHandler =
      g_signal_connect(message, "finished", G_CALLBACK(OnDelayedFinished), &rest->delayed);
  g_timeout_add(static_cast<guint>(afterMs), OnRestDue, rest);
}

gboolean OnDelayElapsed(gpointer data) {
  std::unique_ptr<Delayed> delayed(static_cast<Delayed*>(data));
  g_signal_handler_disconnect(delayed->message.get(), delayed->finishedHandler);
  if (!delayed->finished) soup_server_message_unpause(delayed->message.get());
  return G_SOURCE_REMOVE;
}

void Delay(SoupServerMessage* message, int delayMs) {
  auto* delayed = new Delayed{own::GObjectPtr<SoupServerMessage>::Ref(message)};
  delayed->finishedHandler =
      g_signal_connect(message, "finished", G_CALLBACK(OnDelayedFinished), delayed);
  soup_server_message_pause(message);
  g_timeout_add(static_cast<guint>(delayMs), OnDelayElapsed, delayed);
}

void Handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable* query,
            gpointer data) {
  auto* state = static_cast<ServerState*>(data);
  const Request request = ReadRequest(message, path, query);
  if (state->printRequests) PrintRequest(message, path);
  if (state->printPosts && request.method == "POST") PrintPost(message, path);
  const Response response = state->site.Answer(request);
  if (response.stall) {
    // Paused for good; libsoup drops the message when the client disconnects.
    soup_server_message_pause(message);
    return;
  }
  if (response.cut) return CutShort(message, response);
  if (response.restAfterMs > 0) return SendInTwoParts(message, response, response.restAfterMs);
  WriteResponse(message, response);
  if (state->delayMs > 0) Delay(message, state->delayMs);
}

gboolean OnStopSignal(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int Serve(const Options& options) {
  ServerState state{Site(options), options.delayMs, options.printPosts, options.printRequests};
  const own::GObjectPtr<SoupServer> owned(
      SOUP_SERVER(soup_server_new("server-header", "pelvorik-standin ", nullptr)));
  SoupServer* const server = owned.get();
  soup_server_add_handler(server, nullptr, Handle, &state, nullptr);

  own::GErrorPtr error;
  // Loopback only: the stand-in must never be reachable from another machine.
  const own::GObjectPtr<GSocketAddress> address(
      g_inet_socket_address_new_from_string("127.0.0.1", options.port));
  if (!soup_server_listen(server, address.get(), static_cast<SoupServerListenOptions>(0),
                          error.out())) {
    std::fprintf(stderr, "pelvorik-standin: cannot listen on 127.0.0.1:%d: %s\n", options.port,
                 error->message);
    return 1;
  }

  int port = 0;
  GSList* uris = soup_server_get_uris(server);
  if (uris != nullptr) port = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  std::printf("listening on 127.0.0.1:%d\n", port);
  std::fflush(stdout);

  const own::Handle<GMainLoop, g_main_loop_unref> loop(g_main_loop_new(nullptr, FALSE));
  const guint term = g_unix_signal_add(SIGTERM, OnStopSignal, loop.get());
  const guint interrupt = g_unix_signal_add(SIGINT, OnStopSignal, loop.get());
  g_main_loop_run(loop.get());
  g_source_remove(term);
  g_source_remove(interrupt);
  soup_server_disconnect(server);
  return 0;
}

}  // namespace standin
