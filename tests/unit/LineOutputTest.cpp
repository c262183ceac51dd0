// Lines to a real pipe whose reader is slow, full or gone: the writer never blocks and never
// dies, and what it keeps arrives whole and in order once the reader reads.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "os/LineOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  Pipe() {
    EXPECT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  std::string Drain() {
    std::string text;
    char chunk[65536];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    return text;
  }
  int fds[2] = {-1, -1};
};

// Reads while the main loop runs, until `size` bytes came or 5 s passed.
std::string ReadWhilePumping(Pipe& pipe, std::size_t size) {
  std::string text;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (text.size() < size && Clock::now() < end) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    text += pipe.Drain();
  }
  return text;
}

TEST(LineOutput, WritesEachLineWhole) {
  Pipe pipe;
  os::LineOutput out(pipe.fds[1]);
  out.Write("{\"a\":1}");
  out.Write("");
  EXPECT_EQ(pipe.Drain(), "{\"a\":1}\n\n");
  EXPECT_EQ(out.Pending(), 0u);
}

// A reader that does not read: the pipe fills, the writer returns at once and keeps the rest.
TEST(LineOutput, AFullPipeNeverBlocks) {
  Pipe pipe;
  os::LineOutput out(pipe.fds[1]);
  const std::string big(1 << 20, 'x');
  const auto start = Clock::now();
  out.Write(big);
  out.Write("last");
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_GT(out.Pending(), 0u);
  EXPECT_FALSE(out.Closed());
  EXPECT_EQ(ReadWhilePumping(pipe, big.size() + 6), big + "\nlast\n");
  EXPECT_EQ(out.Pending(), 0u);
}

TEST(LineOutput, ALineBeyondTheBacklogIsDroppedWhole) {
  Pipe pipe;
  os::LineOutput out(pipe.fds[1], 300000);
  const std::string big(200000, 'y');
  out.Write(big);
  out.Write(big);  // does not fit beside the first, which the pipe has not taken
  out.Write("z");
  EXPECT_EQ(ReadWhilePumping(pipe, big.size() + 3), big + "\nz\n");
  EXPECT_EQ(pipe.Drain(), "");
}

// The reader went away: the write fails instead of ending the process, and nothing more is
// tried.
TEST(LineOutput, AClosedReaderEndsNothing) {
  Pipe pipe;
  close(pipe.fds[0]);
  pipe.fds[0] = -1;
  os::LineOutput out(pipe.fds[1]);
  out.Write("one");
  out.Write("two");
  EXPECT_TRUE(out.Closed());
  EXPECT_EQ(out.Pending(), 0u);
}

TEST(LineOutput, FinishWaitsOnlyItsLimit) {
  Pipe pipe;
  os::LineOutput out(pipe.fds[1]);
  out.Write(std::string(1 << 20, 'x'));
  const auto start = Clock::now();
  out.Finish(std::chrono::milliseconds(200));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(150));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
}

}  // namespace
