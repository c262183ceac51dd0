// A real HTTP server on 127.0.0.1 inside the test process, serving fixed pages and keeping
// what was posted to it. It answers while the test pumps the GLib main loop.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "own/GLib.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GHashTable GHashTable;

namespace testing_support {

struct Posted {
  std::string path;
  std::string body;  // as it arrived, still form-encoded
};

class FixtureServer {
 public:
  FixtureServer();
  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  // Serves `body` at `path` (the query is ignored when matching).
  void Add(const std::string& path, const std::string& body,
           const std::string& contentType = "text/html; charset=utf-8");
  // Never answers requests for `path`.
  void Stall(const std::string& path);
  // Answers requests for `path` only after `ms` milliseconds.
  void Delay(const std::string& path, int ms);
  // Sends the response header `name: value` with `path`.
  void Header(const std::string& path, const std::string& name, const std::string& value);
  std::string Url(const std::string& pathAndQuery) const;
  // "127.0.0.1:PORT"
  std::string Host() const;
  const std::vector<Posted>& Posts() const { return posts_; }
  // How many requests for `path` came, of any method.
  int Requests(const std::string& path) const {
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
  }

 private:
  struct Page {
    std::string body;
    std::string contentType;
    bool stall = false;
    int delayMs = 0;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  static void Handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                     void* self);

  own::GObjectPtr<SoupServer> server_;
  int port_ = 0;
  std::map<std::string, Page> pages_;
  std::vector<Posted> posts_;
  std::map<std::string, int> requests_;
};

}  // namespace testing_support
