// Finding the processes below one: walking down the kernel's lists of children finds the same
// processes, at every depth, as reading the status of every process on the machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "webkit/PageProcess.h"

namespace {

TEST(ProcessesBelow, TheWalkDownFindsWhatTheScanOfEveryProcessFinds) {
  // A shell with a child and a grandchild: sh, sleep, and sh with its sleep.
  testing_support::ChildProcess tree("/bin/sh",
                                     {"-c", "sleep 30 & sh -c 'sleep 30; :' & echo started; wait"});
  ASSERT_EQ(tree.ReadLine(10000), "started");
  std::vector<long> walked;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((walked = webkit::ProcessesBelow(tree.Pid())).size() < 3 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked, webkit::ProcessesBelow(tree.Pid(), true));
  // The shell's own end would leave them running.
  for (const long pid : walked) kill(static_cast<pid_t>(pid), SIGTERM);
}

}  // namespace
