/*
 * Serves canned behaviour to one client at a time from a background thread. Start stores the
 * behaviour, binds the listener, opens a pipe and launches Serve, which accepts a connection, lets
 * Handle read the request and act on it, then closes it. Stop writes to the pipe, which the
 * thread's polls watch beside their sockets, and joins the thread. The mutex guards only the
 * recorded request, the one value that changes while both sides may use it. After Stop, the object
 * can be started again.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace testing_support {
namespace {

// A client that sends an incomplete request must not hang the server thread forever.
constexpr int kReadTimeoutMs = 5000;

void SendAll(int connection, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end the
    // whole test program.
    const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

RawHttpServer::Behaviour RawHttpServer::Answer(std::string bytes) {
  return {Behaviour::Kind::kAnswer, std::move(bytes), {}};
}
RawHttpServer::Behaviour RawHttpServer::CloseWithoutAnswer() {
  return {Behaviour::Kind::kCloseWithoutAnswer, {}, {}};
}
RawHttpServer::Behaviour RawHttpServer::Stall(std::chrono::milliseconds duration,
                                              std::string sentFirst) {
  return {Behaviour::Kind::kStall, std::move(sentFirst), duration};
}
RawHttpServer::Behaviour RawHttpServer::Stream(std::string head, std::int64_t bodyBytes) {
  return {Behaviour::Kind::kStream, std::move(head), {}, bodyBytes};
}

RawHttpServer::~RawHttpServer() { Stop(); }

bool RawHttpServer::Start(Behaviour behaviour, int port) {
  if (thread_.joinable()) throw std::logic_error("RawHttpServer already started");
  // Set before the thread exists and not changed while it runs, so Serve and Handle read it
  // without a lock.
  behaviour_ = std::move(behaviour);
  listener_ = std::make_unique<LoopbackListener>(port);
  if (!listener_->Listening()) {
    listener_.reset();
    return false;
  }
  port_ = listener_->Port();
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2() failed");
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void RawHttpServer::Stop() {
  if (thread_.joinable()) {
    const char byte = 0;
    // The byte is never read back, so the pipe stays readable and each later poll sees the stop
    // too, however deep in Handle the thread is.
    [[maybe_unused]] ssize_t n = write(stopPipe_[1], &byte, 1);
    thread_.join();
  }
  // The listener and the pipe go only after the join, because the thread polls their descriptors
  // until it ends. With nothing started, this does nothing.
  listener_.reset();
  for (int* fd : {&stopPipe_[0], &stopPipe_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

std::string RawHttpServer::LastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastRequest_;
}

void RawHttpServer::Stream(int connection, std::int64_t bodyBytes) const {
  const std::string chunk(64 * 1024, 'x');
  std::int64_t left = bodyBytes;
  while (bodyBytes == kEndless || left > 0) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {connection, POLLOUT, 0}};
    // Ends on a stop, on an error, or when the client has taken nothing for the whole timeout.
    if (poll(fds, 2, kReadTimeoutMs) <= 0 || fds[0].revents || !(fds[1].revents & POLLOUT)) return;
    // A body of 100000 bytes goes out as at most 65536 and then the rest. An endless one always
    // offers a full chunk, and `left` is not consulted.
    const std::size_t size =
        bodyBytes == kEndless
            ? chunk.size()
            : static_cast<std::size_t>(std::min<std::int64_t>(left, chunk.size()));
    // Writable means room for some bytes, not for the whole chunk. A blocking send could wait here
    // for the rest, out of reach of a stop.
    const ssize_t n = send(connection, chunk.data(), size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return;  // the client hung up
    left -= n;
  }
}

bool RawHttpServer::WaitForStop(std::chrono::milliseconds duration) const {
  pollfd stop{stopPipe_[0], POLLIN, 0};
  return poll(&stop, 1, static_cast<int>(duration.count())) > 0;
}

void RawHttpServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {listener_->Fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return;
    if (fds[0].revents) return;
    if (!(fds[1].revents & POLLIN)) continue;
    const int connection = accept4(listener_->Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Handle(connection);
    close(connection);
  }
}

void RawHttpServer::Handle(int connection) {
  // Read up to the blank line that ends the headers; a GET carries no body.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {connection, POLLIN, 0}};
    // The timeout covers each wait, not the whole request. Whatever has arrived by then is still
    // recorded and answered below.
    if (poll(fds, 2, kReadTimeoutMs) <= 0 || fds[0].revents) break;
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  {
    // Recorded before the answer goes out, so a client that has its answer can already find its
    // request in LastRequest.
    std::lock_guard<std::mutex> lock(mutex_);
    lastRequest_ = request;
  }
  switch (behaviour_.kind) {
    case Behaviour::Kind::kAnswer:
      SendAll(connection, behaviour_.response);
      // Half-close first so the client reads everything sent before it sees the end.
      shutdown(connection, SHUT_WR);
      break;
    case Behaviour::Kind::kCloseWithoutAnswer:
      break;
    case Behaviour::Kind::kStall:
      SendAll(connection, behaviour_.response);
      WaitForStop(behaviour_.stall);
      break;
    case Behaviour::Kind::kStream:
      SendAll(connection, behaviour_.response);
      Stream(connection, behaviour_.bodyBytes);
      shutdown(connection, SHUT_WR);
      break;
  }
}

}  // namespace testing_support
