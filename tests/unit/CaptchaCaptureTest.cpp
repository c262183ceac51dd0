// The captcha cut out of a fake lookup page whose picture's box stays, moves once, moves again,
// appears late or is missing: how often the page is captured, and where the cut is made.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "CaptchaCapture.h"
#include "FakePage.h"

namespace {

constexpr gfx::Color kMarker = 0x123456;
constexpr dom::Box kAt{230, 493, 204, 54}, kLower{230, 513, 204, 54}, kLowest{230, 533, 204, 54};

struct MoveCase {
  const char* name;
  int contentWidth, contentHeight;
  // The boxes the document gives, read after read.
  std::vector<std::optional<dom::Box>> boxes;
  int captures;
  std::optional<dom::Box> cutAt;  // none: the band is scanned, and finds nothing on this page
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CaptchaThatMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(CaptchaThatMoves, IsCapturedAtMostTwiceAndCutAtTheBoxLastRead) {
  const MoveCase& c = GetParam();
  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(1000, 1100);
  page->contentWidth = c.contentWidth;
  page->contentHeight = c.contentHeight;
  std::size_t reads = 0;
  page->imageBox = [&] { return c.boxes.at(reads++); };
  auto browser = fake::NewBrowser(page);
  auto document = dom::As<dom::Document>(browser->Document());
  ASSERT_TRUE(document);
  gfx::Bitmap target(204, 54);
  target.Fill(kMarker);

  CaptureCaptcha(LookupPage{}, *browser, *document, target);

  EXPECT_EQ(reads, c.boxes.size());
  EXPECT_EQ(page->Count("root.SetDocumentPrinter"), c.captures);
  ASSERT_EQ(target.Width(), 204);
  ASSERT_EQ(target.Height(), 54);
  long mismatches = 0;
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 204; ++x)
      mismatches += target.Pixel(x, y) !=
                    (c.cutAt ? page->picture.Pixel(c.cutAt->left + x, c.cutAt->top + y) : kMarker);
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptchaThatMoves,
    testing::Values(
        MoveCase{"Still", 1000, 1100, {kAt, kAt}, 1, kAt},
        MoveCase{"MovedOnce", 1000, 1100, {kAt, kLower, kLower}, 2, kLower},
        MoveCase{"MovedTwice", 1000, 1100, {kAt, kLower, kLowest}, 2, kLowest},
        MoveCase{"AppearedLate", 1000, 1100, {std::nullopt, kLower, kLower}, 2, kLower},
        MoveCase{"NoPicture", 1000, 1100, {std::nullopt, std::nullopt}, 1, std::nullopt},
        MoveCase{"StillOnAPage200000High", 1000, 200000, {kAt, kAt}, 1, kAt},
        MoveCase{"MovedOnceOn20000Square", 20000, 20000, {kAt, kLower, kLower}, 2, kLower}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
