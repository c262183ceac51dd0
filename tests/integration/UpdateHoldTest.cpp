// The browser's own update hold on real windows: one hold in the process at a time, given back
// when it goes, a capture never takes another holder's hold away, and the control is off the
// screen while held and back under what covered it afterwards.
#include <gtest/gtest.h>
#include <gtkmm/eventbox.h>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "WebUtils.h"
#include "ui/Layout.h"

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

// Position of a child window among its siblings, topmost first.
int StackIndex(GdkWindow* window) {
  return g_list_index(gdk_window_peek_children(gdk_window_get_parent(window)), window);
}

TEST(UpdateHold, TakesTheControlOffTheScreenAndPutsItBackUnderWhatCoveredIt) {
  BrowserHarness harness;
  Gtk::Widget& control = harness.browser.Widget();
  auto* layout = dynamic_cast<ui::Layout*>(control.get_parent());
  ASSERT_NE(layout, nullptr);
  // Placed later, both lie above the control.
  Gtk::EventBox between, cover;
  layout->Place(between, {0, 0, 20, 20});
  layout->Place(cover, {0, 0, 100, 30});
  between.show();
  cover.show();
  ASSERT_TRUE(testing_support::WaitFor(
      [&] { return control.get_mapped() && between.get_mapped() && cover.get_mapped(); }, 5000));
  GdkWindow* own = control.get_window()->gobj();
  ASSERT_LT(StackIndex(cover.get_window()->gobj()), StackIndex(own));
  {
    const auto hold = harness.browser.HoldUpdates();
    ASSERT_TRUE(hold);
    EXPECT_FALSE(control.get_mapped());
    // A sibling that comes up meanwhile, as a control shown during a step does.
    gdk_window_raise(between.get_window()->gobj());
  }
  EXPECT_TRUE(control.get_mapped());
  EXPECT_LT(StackIndex(cover.get_window()->gobj()), StackIndex(own)) << "came up on top";
  EXPECT_LT(StackIndex(between.get_window()->gobj()), StackIndex(own));
}

}  // namespace
