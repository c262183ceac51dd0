// The window update lock around a capture, on real GTK windows: held while the page is
// scrolled, given back however the capture ends, and never taken from another holder; a
// control inside a window is off the screen meanwhile and back in its place afterwards.
#include <gtest/gtest.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <memory>
#include <ostream>

#include "FakePage.h"
#include "WebUtils.h"
#include "os/WindowUpdateLock.h"

namespace {

struct LockCase {
  const char* name;
  const char* failOn;  // empty: the capture ends normally
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class CaptureLock : public testing::TestWithParam<LockCase> {};

TEST_P(CaptureLock, IsHeldWhileScrollingAndReleasedAfterwards) {
  Gtk::Window browserWindow, otherWindow;
  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(400, 200);
  page->handle = GTK_WIDGET(browserWindow.gobj());
  page->failOn = GetParam().failOn;
  page->failAt = 3;
  int rendersUnderLock = 0;
  page->onRender = [&](gfx::Bitmap&) {
    // Any other lock is refused while the capture holds one.
    if (!os::LockWindowUpdate(GTK_WIDGET(otherWindow.gobj())))
      ++rendersUnderLock;
    else
      os::LockWindowUpdate(nullptr);
  };
  auto browser = fake::NewBrowser(page);

  if (page->failOn.empty())
    CapturePageScaled(*browser, 1.0);
  else
    EXPECT_THROW(CapturePageScaled(*browser, 1.0), dom::Error);

  EXPECT_GT(rendersUnderLock, 0);
  EXPECT_EQ(rendersUnderLock, static_cast<int>(page->renders.size()));
  EXPECT_FALSE(os::LockWindowUpdate(nullptr)) << "the capture left the lock held";
  EXPECT_TRUE(os::LockWindowUpdate(GTK_WIDGET(otherWindow.gobj())));
  os::LockWindowUpdate(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureLock,
                         testing::Values(LockCase{"NormalEnd", ""},
                                         LockCase{"RenderThrows", "root.DrawToDC"},
                                         LockCase{"ScrollReadThrows", "root.scrollTop"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureLock, LeavesAnotherHoldersLockInPlace) {
  Gtk::Window browserWindow, otherWindow;
  ASSERT_TRUE(os::LockWindowUpdate(GTK_WIDGET(otherWindow.gobj())));
  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(400, 200);
  page->handle = GTK_WIDGET(browserWindow.gobj());
  auto browser = fake::NewBrowser(page);

  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);

  EXPECT_EQ(shot.Pixel(399, 199), page->picture.Pixel(399, 199));
  EXPECT_TRUE(os::LockWindowUpdate(nullptr)) << "the other holder's lock was released";
}

// Position of a child window among its siblings, topmost first.
int StackIndex(GdkWindow* window) {
  return g_list_index(gdk_window_peek_children(gdk_window_get_parent(window)), window);
}

TEST_P(CaptureLock, TakesAControlOffTheScreenAndPutsItBackUnderItsCover) {
  Gtk::Window window;
  Gtk::Fixed fixed;
  Gtk::EventBox control, between, cover;
  control.set_size_request(60, 40);
  between.set_size_request(20, 20);
  cover.set_size_request(100, 50);
  window.add(fixed);
  // Added later, the cover lies above the control, and so does the box between them.
  fixed.put(control, 10, 5);
  fixed.put(between, 120, 0);
  fixed.put(cover, 0, 0);
  window.show_all();
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  GdkWindow* controlWindow = control.get_window()->gobj();
  GdkWindow* coverWindow = cover.get_window()->gobj();
  ASSERT_TRUE(control.get_mapped());
  ASSERT_LT(StackIndex(coverWindow), StackIndex(controlWindow));

  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(400, 200);
  page->handle = GTK_WIDGET(control.gobj());
  page->failOn = GetParam().failOn;
  page->failAt = 3;
  int rendersOffScreen = 0;
  page->onRender = [&](gfx::Bitmap&) {
    rendersOffScreen += !control.get_mapped();
    // A sibling that comes up meanwhile, as a control shown during a step does.
    gdk_window_raise(between.get_window()->gobj());
  };
  auto browser = fake::NewBrowser(page);
  if (page->failOn.empty())
    CapturePageScaled(*browser, 1.0);
  else
    EXPECT_THROW(CapturePageScaled(*browser, 1.0), dom::Error);

  EXPECT_EQ(rendersOffScreen, static_cast<int>(page->renders.size()));
  EXPECT_TRUE(control.get_mapped());
  EXPECT_LT(StackIndex(coverWindow), StackIndex(controlWindow)) << "the control came up on top";
}

}  // namespace
