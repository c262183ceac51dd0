#include "TlsServer.h"

#include <glib/gstdio.h>
#include <libsoup/soup.h>

#include <future>
#include <stdexcept>
#include <utility>

#include "own/GLib.h"

namespace testing_support {
namespace {

// Takes ownership: the GLib string is freed on return, and null becomes an empty string.
std::string Take(gchar* text) {
  const own::GCharPtr owned(text);
  return owned ? owned.get() : "";
}

// A fresh key and certificate in PEM; no key is ever kept in the source tree.
std::pair<std::string, std::string> MakeCertificate() {
  own::GErrorPtr error;
  gchar* directory = g_dir_make_tmp("pelvorik-tls-XXXXXX", error.out());
  if (!directory) throw std::runtime_error(std::string("tls server: ") + error->message);
  const std::string dir = Take(directory);
  const std::string keyPath = dir + "/key.pem", certificatePath = dir + "/certificate.pem";
  // "-nodes" leaves the key unencrypted, so openssl asks for no passphrase. The address is also
  // given as an IP alternative name, because clients match an IP address against that entry.
  const gchar* argv[] = {"openssl",
                         "req",
                         "-x509",
                         "-newkey",
                         "ec",
                         "-pkeyopt",
                         "ec_paramgen_curve:prime256v1",
                         "-nodes",
                         "-days",
                         "2",
                         "-subj",
                         "/CN=127.0.0.1",
                         "-addext",
                         "subjectAltName=IP:127.0.0.1",
                         "-keyout",
                         keyPath.c_str(),
                         "-out",
                         certificatePath.c_str(),
                         nullptr};
  gint status = 0;
  gchar* errors = nullptr;
  const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH,
                                nullptr, nullptr, nullptr, &errors, &status, error.out());
  const std::string stderrText = Take(errors);
  gchar* key = nullptr;
  gchar* certificate = nullptr;
  // Each step runs only if the one before it succeeded. A text that was not read stays null, which
  // Take accepts.
  const bool read = ran && g_spawn_check_wait_status(status, nullptr) &&
                    g_file_get_contents(keyPath.c_str(), &key, nullptr, nullptr) &&
                    g_file_get_contents(certificatePath.c_str(), &certificate, nullptr, nullptr);
  // Removal comes before the check of `read`, so a failed run leaves no key behind either. The
  // directory must be emptied first, as g_rmdir removes only an empty one.
  g_remove(keyPath.c_str());
  g_remove(certificatePath.c_str());
  g_rmdir(dir.c_str());
  std::pair<std::string, std::string> pem{Take(certificate), Take(key)};
  if (!read)
    throw std::runtime_error("tls server: openssl could not make a certificate: " + stderrText);
  return pem;
}

}  // namespace

TlsServer::TlsServer(std::string body) : body_(std::move(body)) {
  const auto [certificate, key] = MakeCertificate();
  context_ = g_main_context_new();
  loop_ = g_main_loop_new(context_, FALSE);
  std::promise<void> listening;
  auto started = listening.get_future();
  thread_ = std::thread([this, &listening, certificate = certificate, key = key] {
    own::GErrorPtr error;
    // GLib takes the certificate and its private key from one PEM text; -1 means that it ends at
    // the terminating zero.
    const own::GObjectPtr<GTlsCertificate> tls(
        g_tls_certificate_new_from_pem((certificate + key).c_str(), -1, error.out()));
    own::GObjectPtr<SoupServer> owned;
    g_main_context_push_thread_default(context_);
    if (tls) {
      owned.reset(SOUP_SERVER(soup_server_new("tls-certificate", tls.get(), nullptr)));
      SoupServer* const server = owned.get();
      // The null path makes this the handler for every path, so any URL on the server gets the
      // same page.
      soup_server_add_handler(
          server, nullptr,
          [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer self) {
            const std::string& page = static_cast<TlsServer*>(self)->body_;
            soup_server_message_set_status(message, 200, nullptr);
            soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY,
                                             page.data(), page.size());
          },
          this, nullptr);
      // Sockets attach to the thread's default context, so this thread serves them.
      if (soup_server_listen_local(server, 0,
                                   static_cast<SoupServerListenOptions>(
                                       SOUP_SERVER_LISTEN_HTTPS | SOUP_SERVER_LISTEN_IPV4_ONLY),
                                   error.out())) {
        // Port 0 let the system choose, so the real port is read back from the server's URI. The
        // caller owns the list and the URIs in it.
        GSList* uris = soup_server_get_uris(server);
        port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
      }
    }
    if (error) error_ = error->message;
    // Both port_ and error_ are written before this call and read by the constructor only after
    // its wait, which orders the two threads without a lock.
    listening.set_value();
    if (port_ > 0) g_main_loop_run(loop_);
    if (owned) soup_server_disconnect(owned.get());
    // The server is released while its context is still the thread's default, the reverse of the
    // order in which they were set up.
    owned.reset();
    g_main_context_pop_thread_default(context_);
  });
  started.wait();
  // A constructor that throws gets no destructor call, so everything is released here. The join
  // must come first: the thread still uses the context, and destroying a joinable std::thread ends
  // the program.
  if (port_ <= 0) {
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
    throw std::runtime_error("tls server: " + error_);
  }
}

TlsServer::~TlsServer() {
  // The quit is queued on the server's context and runs inside the loop. Called directly, it could
  // come before g_main_loop_run has begun and be lost, and the join would then wait forever.
  g_main_context_invoke(
      context_,
      [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

}  // namespace testing_support
