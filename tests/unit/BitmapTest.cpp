// gfx::FromRgb: decoded rows become a bitmap pixel for pixel, whatever their row spacing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/Bitmap.h"

namespace {

TEST(FromRgb, PutsEachPixelWithRedInTheLowByteAndSkipsRowPadding) {
  constexpr int kWidth = 3, kHeight = 2;
  constexpr std::size_t kStride = kWidth * 3 + 2;  // two padding bytes a row
  // The padding holds 0xEE, which no pixel uses, so reading on without the stride of 11 shows: the
  // second row starts at byte 11, not 9.
  std::vector<std::uint8_t> rgb(kStride * kHeight, 0xEE);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* pixel = &rgb[y * kStride + x * 3];
      pixel[0] = static_cast<std::uint8_t>(0x10 + x);  // red
      pixel[1] = static_cast<std::uint8_t>(0x20 + y);  // green
      pixel[2] = 0x30;                                 // blue
    }
  const gfx::Bitmap bitmap = gfx::FromRgb(kWidth, kHeight, rgb.data(), kStride);
  ASSERT_EQ(bitmap.Width(), kWidth);
  ASSERT_EQ(bitmap.Height(), kHeight);
  // Pixel (2, 1) has red 0x12, green 0x21 and blue 0x30, and so must read as 0x302112.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      EXPECT_EQ(bitmap.Pixel(x, y), gfx::Color(0x300000 | (0x20 + y) << 8 | (0x10 + x)))
          << x << ", " << y;
}

TEST(FromRgb, WritesWhereCairoDrawsFrom) {
  const std::uint8_t rgb[] = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
  const gfx::Bitmap source = gfx::FromRgb(2, 1, rgb, sizeof rgb);
  gfx::Bitmap copy(2, 1);
  // Copying goes through the drawing path, so pixels that FromRgb wrote elsewhere than drawing
  // reads would be missing from the copy.
  gfx::BitBlt(copy, 0, 0, 2, 1, source, 0, 0);
  EXPECT_EQ(copy.Pixel(0, 0), gfx::Color(0x0000FF));
  EXPECT_EQ(copy.Pixel(1, 0), gfx::Color(0xFF0000));
}

TEST(FromRgb, RejectsRowsShorterThanTheWidthAndNegativeSizes) {
  const std::uint8_t rgb[6] = {};
  // Two pixels need 6 bytes, so 5 is one short; null is refused while there are pixels to read,
  // yet accepted for 0 by 0.
  EXPECT_THROW(gfx::FromRgb(2, 1, rgb, 5), gfx::Error);
  EXPECT_THROW(gfx::FromRgb(2, 1, nullptr, 6), gfx::Error);
  EXPECT_THROW(gfx::FromRgb(-1, 1, rgb, 6), gfx::Error);
  EXPECT_EQ(gfx::FromRgb(0, 0, nullptr, 0).Width(), 0);
}

}  // namespace
