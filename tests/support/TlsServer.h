// An https server on 127.0.0.1 whose certificate is made for the test when it starts: signed by
// itself for 127.0.0.1, so that no trusted authority vouches for it. It runs on a thread of its
// own, so that clients which block the test's thread reach it too.
#pragma once

#include <string>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace testing_support {

class TlsServer {
 public:
  // Answers every request with `body` as an HTML page; throws when it cannot start.
  explicit TlsServer(std::string body);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  // "https://127.0.0.1:PORT"
  std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  std::string body_;
  int port_ = 0;
  std::string error_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

}  // namespace testing_support
