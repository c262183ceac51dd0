// The cuts out of page snapshots, and the captcha locator.
#include "Main.h"

void CropBitmap(const gfx::Bitmap&, gfx::Bitmap&, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t) {}
void ExtractCaptcha(const gfx::Bitmap&, gfx::Bitmap&) {}
