// The cuts out of page snapshots, and the captcha locator.
#pragma once

#include <cstdint>

#include "LookupPage.h"
#include "gfx/Bitmap.h"

// Copies the W x H rectangle of Src at (X, Y) into Dst, which takes Src's pixel format.
void CropBitmap(const gfx::Bitmap& Src, gfx::Bitmap& Dst, std::int32_t X, std::int32_t Y,
                std::int32_t W, std::int32_t H);
// Cuts the captcha picture out of a snapshot of `Page`, scanning its fixed band; leaves Target
// alone when none is found.
void ExtractCaptcha(const LookupPage& Page, const gfx::Bitmap& Snapshot, gfx::Bitmap& Target);
// The cut of the captcha picture where the page laid it out: Target receives the picture's
// pixels whose top-left corner is (Left, Top), in the format ExtractCaptcha gives.
void CropCaptchaAt(const LookupPage& Page, const gfx::Bitmap& Snapshot, gfx::Bitmap& Target,
                   std::int32_t Left, std::int32_t Top);

// What each captcha cut takes of the page: the fixed band that ExtractCaptcha scans, and the
// picture that CropCaptchaAt cuts.
CropRect CaptchaBand(const LookupPage& Page);
CropRect CaptchaAt(const LookupPage& Page, std::int32_t Left, std::int32_t Top);
