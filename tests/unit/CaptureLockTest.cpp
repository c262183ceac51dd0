// The browser's update hold around a capture, on the fake page: held while the page is
// scrolled, given back however the capture ends, and a capture without it still goes on.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "FakePage.h"
#include "WebUtils.h"

namespace {

struct LockCase {
  const char* name;
  const char* failOn;  // empty: the capture ends normally
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class CaptureLock : public testing::TestWithParam<LockCase> {};

TEST_P(CaptureLock, IsHeldWhileScrollingAndReleasedAfterwards) {
  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(400, 200);
  page->failOn = GetParam().failOn;
  page->failAt = 3;
  int rendersUnderLock = 0;
  page->onRender = [&](gfx::Bitmap&) {
    if (page->updatesHeld) ++rendersUnderLock;
  };
  auto browser = fake::NewBrowser(page);

  if (page->failOn.empty())
    CapturePageScaled(*browser, 1.0);
  else
    EXPECT_THROW(CapturePageScaled(*browser, 1.0), dom::Error);

  EXPECT_GT(rendersUnderLock, 0);
  EXPECT_EQ(rendersUnderLock, static_cast<int>(page->renders.size()));
  EXPECT_FALSE(page->updatesHeld) << "the capture left the hold in place";
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureLock,
                         testing::Values(LockCase{"NormalEnd", ""},
                                         LockCase{"RenderThrows", "root.DrawToDC"},
                                         LockCase{"ScrollReadThrows", "root.scrollTop"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureLock, GoesOnWhenTheHoldIsRefused) {
  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(400, 200);
  page->refuseHold = true;
  auto browser = fake::NewBrowser(page);

  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);

  EXPECT_EQ(shot.Pixel(399, 199), page->picture.Pixel(399, 199));
  EXPECT_FALSE(page->updatesHeld);
}

}  // namespace
