// A listening TCP socket on 127.0.0.1 for tests: the servers' listener, or a site that accepts
// connections (the kernel does, through the backlog) and never answers; and a port that refuses
// them.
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

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that refuses connections for the object's lifetime: bound and never
// listened on. A port bound and released at once could meanwhile be taken by a server of a test
// running beside this one.
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
