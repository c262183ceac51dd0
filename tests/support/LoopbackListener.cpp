/*
 * Opens TCP sockets on the loopback address, one kind that listens and one that is only bound, so
 * connecting to it is refused. Both build their address with Loopback and read back the port they
 * got through BoundPort, which matters when port 0 lets the kernel choose. A failed bind or listen
 * leaves the listener with fd_ at -1, whereas RefusedPort throws.
 */
#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int BoundPort(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace

LoopbackListener::LoopbackListener(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket() failed");
  const int on = 1;
  // Lets a fixed port be bound again while connections of an earlier run linger in TIME_WAIT.
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = Loopback(port);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd_, 16) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  port_ = BoundPort(fd_);
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) close(fd_);
}

bool LoopbackListener::WaitForConnection(int limitMs) const {
  // A listening socket polls as readable once a connection is queued, so nothing is accepted here.
  pollfd pending{fd_, POLLIN, 0};
  return fd_ >= 0 && poll(&pending, 1, limitMs) > 0;
}

RefusedPort::RefusedPort() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(0);
  // Without SO_REUSEADDR, so that no other socket can be bound to it either.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error("no port on 127.0.0.1 to refuse connections");
  }
  port_ = BoundPort(fd_);
}

RefusedPort::~RefusedPort() { close(fd_); }

}  // namespace testing_support
