// Whole lines to a file descriptor whose reader may read slowly, stop reading or go away: a
// line never blocks the program, and a reader that went away never ends it.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace os {

class LineOutput {
 public:
  // Lines waiting for a slow reader, in bytes; a line that would pass it is dropped whole.
  static constexpr std::size_t kBacklogLimit = 16 * 1024 * 1024;

  // Writes to `fd`, which stays the caller's. A write to a closed pipe fails with EPIPE
  // instead of ending the process: SIGPIPE is ignored from here on.
  explicit LineOutput(int fd, std::size_t backlogLimit = kBacklogLimit);
  ~LineOutput();
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  // Adds `line` and a line end, and writes as much as the descriptor takes at once; the rest
  // goes out while the main loop runs, as the reader takes it. Each write is at most what a
  // pipe takes whole when it reports room, so none blocks.
  void Write(std::string_view line);
  // Gives what is still waiting at most `limit` more to go out (at the program's end).
  void Finish(std::chrono::milliseconds limit);

  // The reader went away or the descriptor failed: nothing more is written.
  bool Closed() const { return closed_; }
  std::size_t Pending() const { return backlog_.size() - sent_; }

 private:
  // Writes while the descriptor reports room; false when it has none now.
  bool Flush();
  void WatchForRoom();
  void Close();

  int fd_;
  std::size_t limit_;
  std::string backlog_;
  std::size_t sent_ = 0;
  bool closed_ = false;
  unsigned watch_ = 0;
};

}  // namespace os
