#include "Crop.h"

#include <cstdint>

#include "Platform.h"

// Where the rectangle reaches outside what Src holds, Dst is white. (X, Y) is a point of the
// whole picture, so a snapshot that holds only part of its page is cut at the same points.
void CropBitmap(const gfx::Bitmap& Src, gfx::Bitmap& Dst, std::int32_t X, std::int32_t Y,
                std::int32_t W, std::int32_t H) {
  Dst.SetFormat(Src.Format());
  Dst.SetWidth(W);
  Dst.SetHeight(H);
  Dst.SetOrigin(0, 0);
  const std::int64_t x = std::int64_t{X} - Src.OriginX(), y = std::int64_t{Y} - Src.OriginY();
  // A point beyond the int range lies outside any bitmap: the cut is white all over.
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
    gfx::BitBlt(Dst, 0, 0, W, H, gfx::Bitmap(), 0, 0);
    return;
  }
  gfx::BitBlt(Dst, 0, 0, W, H, Src, static_cast<int>(x), static_cast<int>(y));
}

CropRect CaptchaBand(const LookupPage& Page) {
  return {CaptchaCropLeft, Page.bandTop, Page.bandWidth, Page.bandHeight};
}

CropRect CaptchaAt(const LookupPage& Page, std::int32_t Left, std::int32_t Top) {
  return {Left, Top, Page.captchaWidth, Page.captchaHeight};
}

void CropCaptchaAt(const LookupPage& Page, const gfx::Bitmap& Snapshot, gfx::Bitmap& Target,
                   std::int32_t Left, std::int32_t Top) {
  CropBitmap(Snapshot, Target, Left, Top, Page.captchaWidth, Page.captchaHeight);
  Target.SetFormat(gfx::PixelFormat::Bit32);
}

// The band's column is scanned past whatever stands above the captcha, then past the white gap
// over it; the first pixel that is not exactly white below the gap is the picture's top row.
void ExtractCaptcha(const LookupPage& Page, const gfx::Bitmap& Snapshot, gfx::Bitmap& Target) {
  gfx::Bitmap band;
  CropBitmap(Snapshot, band, CaptchaCropLeft, Page.bandTop, Page.bandWidth, Page.bandHeight);
  band.SetFormat(gfx::PixelFormat::Bit32);
  bool seekingPicture = false;
  for (std::int32_t i = 0; i < Page.bandHeight; ++i) {
    const bool white = band.Pixel(Page.bandScanColumn, i) == gfx::kWhite;
    if (!seekingPicture && white) seekingPicture = true;
    if (seekingPicture && !white) {
      CropBitmap(band, Target, CaptchaTrimLeft, i, Page.captchaWidth, Page.captchaHeight);
      return;
    }
  }
}
