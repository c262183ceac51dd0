// The window update lock around a capture, on real GTK windows: held while the page is
// scrolled, given back however the capture ends, and never taken from another holder.
#include <gtest/gtest.h>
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

}  // namespace
