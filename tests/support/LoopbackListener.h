// A listening TCP socket on 127.0.0.1 for tests: the servers' listener, a site that accepts
// connections (the kernel does, through the backlog) and never answers, or a port where nothing
// listens.
#pragma once

namespace testing_support {

class LoopbackListener {
 public:
  // Listens on `port` (0: any free port); Listening() is false when it cannot be bound (a fixed
  // port in use or reserved).
  explicit LoopbackListener(int port = 0);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  bool Listening() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  int Port() const { return port_; }
  // Waits up to `limitMs` for a client to connect (its connection waiting to be accepted).
  bool WaitForConnection(int limitMs) const;

  // A port on 127.0.0.1 that nobody listens on (bound, then released), for refused connections.
  static int UnusedPort();

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
