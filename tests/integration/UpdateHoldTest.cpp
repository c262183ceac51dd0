// The browser's own update hold on real windows: one hold in the process at a time, given back
// when it goes, and a capture never takes another holder's hold away.
#include <gtest/gtest.h>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "WebUtils.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;

namespace {

const char* const kTallPage =
    "<!DOCTYPE html><html><body style='margin:0'>"
    "<div style='width:400px;height:200px;background:rgb(0,0,255)'></div></body></html>";

TEST(UpdateHold, OneAtATimeAndGivenBackWhenItGoes) {
  BrowserHarness first, second;
  auto hold = first.browser.HoldUpdates();
  ASSERT_TRUE(hold);
  EXPECT_FALSE(second.browser.HoldUpdates());
  EXPECT_FALSE(first.browser.HoldUpdates());
  hold.reset();
  EXPECT_TRUE(second.browser.HoldUpdates());
}

TEST(UpdateHold, ACaptureGivesItsOwnHoldBackAndLeavesAnotherHoldersInPlace) {
  FixtureServer server;
  server.Add("/tall.html", kTallPage);
  BrowserHarness holder, capturing;
  ASSERT_TRUE(capturing.Load(server.Url("/tall.html")));

  CapturePageScaled(capturing.browser, 1.0);
  EXPECT_TRUE(holder.browser.HoldUpdates()) << "the capture kept its hold";

  auto hold = holder.browser.HoldUpdates();
  ASSERT_TRUE(hold);
  const gfx::Bitmap shot = CapturePageScaled(capturing.browser, 1.0);
  EXPECT_EQ(shot.Pixel(399, 199), 0xFF0000u);
  EXPECT_FALSE(capturing.browser.HoldUpdates()) << "the other holder's hold was given back";
}

}  // namespace
