// A one-thread HTTP server on 127.0.0.1 for tests: records the raw request and answers with
// exact canned bytes, so tests see what really crosses the socket, malformed answers included.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackListener.h"

namespace testing_support {

class RawHttpServer {
 public:
  // What the server does with each connection once it has read the request.
  struct Behaviour {
    enum class Kind { kAnswer, kCloseWithoutAnswer, kStall, kStream };
    Kind kind = Kind::kAnswer;
    std::string response;               // kAnswer: sent as is, then the connection is closed
    std::chrono::milliseconds stall{};  // kStall: after `response`, silence this long (or until
                                        // Stop), then close
    std::int64_t bodyBytes = 0;         // kStream: after `response`, this many bytes (or kEndless)
  };
  static constexpr std::int64_t kEndless = -1;
  static Behaviour Answer(std::string bytes);
  static Behaviour CloseWithoutAnswer();
  // Sends `sentFirst` (a status line and headers, say), then says nothing more.
  static Behaviour Stall(std::chrono::milliseconds duration, std::string sentFirst = {});
  // Sends `head` (status line and headers), then a body of `bodyBytes` bytes as fast as the
  // client takes them, made on the fly so that no length costs the server memory; kEndless
  // goes on until the client hangs up or Stop.
  static Behaviour Stream(std::string head, std::int64_t bodyBytes);

  RawHttpServer() = default;
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  // Listens on 127.0.0.1 (port 0 = any free port) and serves connections until Stop. Returns
  // false when the port cannot be bound (e.g. a fixed port in use or reserved).
  bool Start(Behaviour behaviour, int port = 0);
  void Stop();
  int Port() const { return port_; }
  // The bytes of the most recent request, up to and including the blank line.
  std::string LastRequest() const;

 private:
  void Serve();
  void Handle(int connection);
  bool WaitForStop(std::chrono::milliseconds duration) const;
  void Stream(int connection, std::int64_t bodyBytes) const;

  Behaviour behaviour_;
  std::unique_ptr<LoopbackListener> listener_;
  int stopPipe_[2] = {-1, -1};  // written by Stop to wake the thread out of poll
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string lastRequest_;
};

}  // namespace testing_support
