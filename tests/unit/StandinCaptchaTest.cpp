#include <gtest/gtest.h>

#include <cstdint>

#include "CaptchaPicture.h"
#include "jpeg/Jpeg.h"

namespace {

int Brightness(const jpeg::Picture& picture, int x, int y) {
  const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
  return (p[0] + p[1] + p[2]) / 3;
}

TEST(StandinCaptcha, SameCodeGivesSameBytes) {
  const std::string first = standin::CaptchaJpeg("AB12C");
  EXPECT_EQ(first, standin::CaptchaJpeg("AB12C"));
  EXPECT_NE(first, standin::CaptchaJpeg("AB12D"));
  // A JPEG starts with SOI.
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(first[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(first[1]), 0xD8);
}

TEST(StandinCaptcha, DecodesToAFramedPicture) {
  const jpeg::Picture picture = jpeg::Decode(standin::CaptchaJpeg("XY7Q9Z"));
  ASSERT_EQ(picture.width, 204);
  ASSERT_EQ(picture.height, 54);
  for (int x = 0; x < picture.width; ++x) EXPECT_LT(Brightness(picture, x, 0), 100) << x;
  for (int y = 0; y < picture.height; ++y) EXPECT_LT(Brightness(picture, 1, y), 100) << y;
  // The background inside the frame is light, and the code puts dark ink in the middle band.
  EXPECT_GT(Brightness(picture, 4, 4), 200);
  int dark = 0;
  for (int y = 10; y < 44; ++y)
    for (int x = 10; x < 194; ++x) dark += Brightness(picture, x, y) < 100;
  EXPECT_GT(dark, 300);
}

TEST(StandinCaptcha, OnlyLettersAndDigitsThatFit) {
  EXPECT_TRUE(standin::IsDrawableCode("AB12C"));
  EXPECT_TRUE(standin::IsDrawableCode("abc1234"));
  EXPECT_FALSE(standin::IsDrawableCode(""));
  EXPECT_FALSE(standin::IsDrawableCode("ABCDEFGH"));
  EXPECT_FALSE(standin::IsDrawableCode("AB 12"));
  EXPECT_FALSE(standin::IsDrawableCode("AB-12"));
}

}  // namespace
