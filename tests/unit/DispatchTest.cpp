// The handler guard: errors reach the default handler, and handlers arriving during a call wait.
#include <glibmm/main.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ui/Application.h"
#include "ui/Dispatch.h"
#include "ui/MessageBox.h"
#include "ui/MessagePump.h"
#include "ui/Timer.h"

namespace {

class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetTitle("Tarvendo");
    ui::SetMessageHook([this](const ui::MessageRecord& m) { messages.push_back(m); });
  }
  void TearDown() override { ui::SetMessageHook({}); }
  std::vector<ui::MessageRecord> messages;
};

TEST_F(Guard, AnErrorSkipsTheRestOfTheHandlerAndIsShownOnce) {
  bool rest = false;
  ui::Dispatch([&] {
    throw std::runtime_error("The page has changed.");
    rest = true;
  });
  bool next = false;
  ui::Dispatch([&] { next = true; });
  EXPECT_FALSE(rest);
  EXPECT_TRUE(next);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Tarvendo");
  EXPECT_EQ(messages[0].text, "The page has changed.");
  EXPECT_EQ(messages[0].icon, ui::Icon::Error);
}

TEST_F(Guard, HandlersArrivingDuringACallRunAfterItFromTheLoop) {
  std::vector<int> order;
  {
    ui::CallScope call;
    ui::Dispatch([&] { order.push_back(2); });
    order.push_back(1);
  }
  order.push_back(3);
  ui::PumpUntil([&] { return order.size() == 4; }, std::chrono::milliseconds(1000));
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST_F(Guard, ATimerDoesNotStartItsHandlerAgainWhileItRuns) {
  ui::Timer timer(10, true);
  int started = 0;
  timer.OnTimer = [&] {
    ++started;
    // A wait inside the handler lets further ticks through.
    ui::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    timer.SetEnabled(false);
  };
  ui::PumpUntil([&] { return !timer.Enabled(); }, std::chrono::milliseconds(2000));
  EXPECT_EQ(started, 1);
}

// With the interval 0 a timer ticks once its condition holds, at the latest after the interval
// it was made with, and any later tick of the same run only after that interval again.
TEST_F(Guard, ATimerOfIntervalZeroTicksWhenReadyAndAtTheLatestAfterItsOwnInterval) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  struct Case {
    int readyAfterMs;  // -1: never
    long earliestMs, latestMs;
  };
  for (const Case& c : std::vector<Case>{{100, 100, 400}, {-1, 600, 1000}}) {
    SCOPED_TRACE(c.readyAfterMs);
    ui::Timer timer(600, false);
    timer.SetInterval(0);
    const auto start = Clock::now();
    timer.Ready = [&] {
      return c.readyAfterMs >= 0 &&
             Clock::now() - start >= std::chrono::milliseconds(c.readyAfterMs);
    };
    std::vector<long> ticks;
    timer.OnTimer = [&] { ticks.push_back(ms(Clock::now() - start)); };
    timer.SetEnabled(true);
    ui::PumpUntil([&] { return ticks.size() == 2; }, std::chrono::milliseconds(3000));
    timer.SetEnabled(false);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_GE(ticks[0], c.earliestMs);
    EXPECT_LT(ticks[0], c.latestMs);
    // The handler left the timer on, as a failing step does: no retry at once.
    EXPECT_GE(ticks[1] - ticks[0], 600);
  }
}

// What is ready when the timer is enabled goes on at the next turn of the main loop, not a
// poll later: at settle time 0 each step follows the page at once.
TEST_F(Guard, ATimerOfIntervalZeroThatIsReadyTicksAtTheNextTurnOfTheLoop) {
  ui::Timer timer(600, false);
  timer.SetInterval(0);
  timer.Ready = [] { return true; };
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(true);
  // One turn that does not wait: no poll interval can have passed.
  g_main_context_iteration(nullptr, FALSE);
  timer.SetEnabled(false);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
