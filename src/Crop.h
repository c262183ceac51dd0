// The cuts out of page snapshots, and the captcha locator.
#pragma once

#include <cstdint>

#include "gfx/Bitmap.h"

// Copies the W x H rectangle of Src at (X, Y) into Dst, which takes Src's pixel format.
void CropBitmap(const gfx::Bitmap& Src, gfx::Bitmap& Dst, std::int32_t X, std::int32_t Y,
                std::int32_t W, std::int32_t H);
// Cuts the captcha picture out of a lookup page snapshot; leaves Target alone when none is found.
void ExtractCaptcha(const gfx::Bitmap& Snapshot, gfx::Bitmap& Target);
// The captcha picture's file name on the lookup page, and the cut of that picture where the page
// laid it out: Target receives the 204 x 54 pixels whose top-left corner is (Left, Top), in the
// format ExtractCaptcha gives.
inline constexpr const char16_t* kCaptchaFileName = u"kaptcha.jpg";
void CropCaptchaAt(const gfx::Bitmap& Snapshot, gfx::Bitmap& Target, std::int32_t Left,
                   std::int32_t Top);

struct CropRect {
  std::int32_t X, Y, W, H;
};
// The part of the result page that the window shows.
inline constexpr CropRect ResultRegion{220, 200, 555, 700};
// What each captcha cut takes of the page: the fixed band that ExtractCaptcha scans, and the
// picture that CropCaptchaAt cuts.
CropRect CaptchaBand();
CropRect CaptchaAt(std::int32_t Left, std::int32_t Top);
