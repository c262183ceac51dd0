#include "os/LineOutput.h"

#include <glib-unix.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace os {
namespace {

// Whether `fd` has room now (>0), has none (0), or can take nothing more (<0).
int Room(int fd, int timeoutMs) {
  pollfd request{fd, POLLOUT, 0};
  for (;;) {
    const int ready = poll(&request, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    if (request.revents & POLLOUT) return 1;
    return -1;  // POLLERR, POLLHUP, POLLNVAL: the reader is gone or the descriptor is bad
  }
}

}  // namespace

LineOutput::LineOutput(int fd, std::size_t backlogLimit) : fd_(fd), limit_(backlogLimit) {
  signal(SIGPIPE, SIG_IGN);
}

LineOutput::~LineOutput() {
  if (watch_) g_source_remove(watch_);
}

void LineOutput::Write(std::string_view line) {
  if (closed_) return;
  if (Pending() + line.size() + 1 > limit_) return;
  if (sent_ == backlog_.size()) {
    backlog_.clear();
    sent_ = 0;
  }
  backlog_ += line;
  backlog_ += '\n';
  if (!watch_ && !Flush()) WatchForRoom();
}

bool LineOutput::Flush() {
  while (!closed_ && sent_ < backlog_.size()) {
    const int room = Room(fd_, 0);
    if (room == 0) return false;
    if (room < 0) {
      Close();
      break;
    }
    // A pipe that reports room takes PIPE_BUF bytes without blocking.
    const std::size_t chunk = std::min<std::size_t>(backlog_.size() - sent_, PIPE_BUF);
    const ssize_t written = write(fd_, backlog_.data() + sent_, chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (written <= 0) {
      Close();
      break;
    }
    sent_ += static_cast<std::size_t>(written);
  }
  backlog_.clear();
  sent_ = 0;
  return true;
}

void LineOutput::WatchForRoom() {
  watch_ = g_unix_fd_add(
      fd_, static_cast<GIOCondition>(G_IO_OUT | G_IO_ERR | G_IO_HUP),
      [](gint, GIOCondition, gpointer self) -> gboolean {
        auto* output = static_cast<LineOutput*>(self);
        if (output->Flush()) {
          output->watch_ = 0;
          return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
      },
      this);
}

void LineOutput::Finish(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!Flush()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || Room(fd_, static_cast<int>(left.count())) == 0) break;
  }
}

void LineOutput::Close() {
  closed_ = true;
  backlog_.clear();
  sent_ = 0;
}

}  // namespace os
