// The cuts out of page snapshots: the captcha locator on its scanned column, the two platform
// geometries, the result region, and what a cut gives outside its source.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Crop.h"
#include "FakePage.h"
#include "Platform.h"

namespace {

constexpr gfx::Color kMarker = 0x123456;

// A snapshot whose every pixel tells its position, except the scanned page column
// (CaptchaCropLeft + 1) over the band's rows: there `column` gives each band row, 'w' white,
// 'n' not white, 'a' almost white (one channel at 254).
gfx::Bitmap LookupSnapshot(int cropLeft, const std::string& column) {
  gfx::Bitmap snapshot = fake::PatternPicture(500, 600);
  for (int row = 0; row < static_cast<int>(column.size()); ++row) {
    const char kind = column[row];
    snapshot.SetPixel(cropLeft + 1, 488 + row,
                      kind == 'w'   ? gfx::kWhite
                      : kind == 'a' ? 0xFEFFFF
                                    : 0x202020);
  }
  return snapshot;
}

std::string Rows(const std::string& pattern, int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += pattern;
  return rows;
}

struct CaptchaCase {
  const char* name;
  std::string column;  // band rows 0 to 69
  int cropLeft, trimLeft;
  int expectedRow;  // band row of the cut's top; -1: no cut
  int expectedPageLeft;
};
void PrintTo(const CaptchaCase& c, std::ostream* os) { *os << c.name; }

class ExtractCaptchaScan : public testing::TestWithParam<CaptchaCase> {};

TEST_P(ExtractCaptchaScan, CutsFromTheFirstNonWhiteRowBelowTheGap) {
  const CaptchaCase& c = GetParam();
  ASSERT_EQ(c.column.size(), 70u);
  CaptchaCropLeft = c.cropLeft;
  CaptchaTrimLeft = c.trimLeft;
  const gfx::Bitmap snapshot = LookupSnapshot(c.cropLeft, c.column);
  gfx::Bitmap target(7, 7);
  target.Fill(kMarker);

  ExtractCaptcha(LookupPage{}, snapshot, target);

  if (c.expectedRow < 0) {
    EXPECT_EQ(target.Width(), 7);
    EXPECT_EQ(target.Height(), 7);
    EXPECT_EQ(target.Format(), gfx::PixelFormat::Device);
    EXPECT_EQ(target.Pixel(3, 3), kMarker);
    return;
  }
  ASSERT_EQ(target.Width(), 204);
  ASSERT_EQ(target.Height(), 54);
  EXPECT_EQ(target.Format(), gfx::PixelFormat::Bit32);
  // The page's pixels from the located row down; white past the band's last row (page row 557)
  // and, with the trim of 1, in the last column (page column 431 lies outside the band).
  long mismatches = 0;
  for (int v = 0; v < 54; ++v)
    for (int u = 0; u < 204; ++u) {
      const int pageY = 488 + c.expectedRow + v;
      const bool inBand = pageY < 558 && c.trimLeft + u < 204;
      const gfx::Color expected =
          inBand ? snapshot.Pixel(c.expectedPageLeft + u, pageY) : gfx::kWhite;
      mismatches += target.Pixel(u, v) != expected;
    }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractCaptchaScan,
    testing::Values(CaptchaCase{"WhiteFromTheTop", Rows("w", 5) + Rows("n", 65), 230, 0, 5, 230},
                    CaptchaCase{"TextThenGapThenPicture",
                                Rows("n", 3) + Rows("w", 7) + Rows("n", 60), 230, 0, 10, 230},
                    CaptchaCase{"NeverWhite", Rows("n", 70), 230, 0, -1, 0},
                    CaptchaCase{"AllWhite", Rows("w", 70), 230, 0, -1, 0},
                    CaptchaCase{"WhiteGapNeverEnds", Rows("n", 3) + Rows("w", 67), 230, 0, -1, 0},
                    CaptchaCase{"AlmostWhiteInTheGap",
                                Rows("n", 3) + Rows("w", 3) + "a" + Rows("w", 3) + Rows("n", 60),
                                230, 0, 6, 230},
                    CaptchaCase{"LaterPlatform", Rows("w", 5) + Rows("n", 65), 227, 1, 5, 228},
                    CaptchaCase{"PictureLowInTheBand", Rows("w", 30) + Rows("n", 40), 230, 0, 30,
                                230}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractCaptcha, WhiteSnapshotLeavesTheTargetAlone) {
  CaptchaCropLeft = 230;
  CaptchaTrimLeft = 0;
  gfx::Bitmap target(7, 7);
  target.Fill(kMarker);
  ExtractCaptcha(LookupPage{}, gfx::Bitmap(), target);
  EXPECT_EQ(target.Width(), 7);
  EXPECT_EQ(target.Pixel(3, 3), kMarker);
}

TEST(CropBitmap, ResultRegionIsThePagesRectangleFrom220x200To775x900) {
  const gfx::Bitmap snapshot = fake::PatternPicture(800, 950);
  gfx::Bitmap result;
  const CropRect ResultRegion = LookupPage{}.ResultRegion;
  CropBitmap(snapshot, result, ResultRegion.X, ResultRegion.Y, ResultRegion.W, ResultRegion.H);
  ASSERT_EQ(result.Width(), 555);
  ASSERT_EQ(result.Height(), 700);
  long mismatches = 0;
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 555; ++x)
      mismatches += result.Pixel(x, y) != snapshot.Pixel(220 + x, 200 + y);
  EXPECT_EQ(mismatches, 0);
}

// A source rectangle that reaches past any edge of the source gives white there, also over
// whatever the destination held before.
TEST(CropBitmap, GivesWhiteWhereTheRectangleLeavesTheSource) {
  const gfx::Bitmap source = fake::PatternPicture(30, 20);
  gfx::Bitmap target(50, 50);
  target.Fill(kMarker);
  CropBitmap(source, target, -5, 10, 40, 15);
  ASSERT_EQ(target.Width(), 40);
  ASSERT_EQ(target.Height(), 15);
  long mismatches = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 40; ++x) {
      const int sx = x - 5, sy = y + 10;
      const bool inside = sx >= 0 && sx < 30 && sy < 20;
      mismatches += target.Pixel(x, y) != (inside ? source.Pixel(sx, sy) : gfx::kWhite);
    }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
