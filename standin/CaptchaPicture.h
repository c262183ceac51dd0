// The captcha picture: the code drawn on a framed, lightly noisy background, as JPEG.
#pragma once

#include <string>
#include <string_view>

#include "jpeg/Jpeg.h"

namespace standin {

constexpr int kCaptchaWidth = 204;
constexpr int kCaptchaHeight = 54;
constexpr int kMaxCaptchaLength = 7;  // what fits across the picture at the glyph scale used

// True for 1 to kMaxCaptchaLength letters and digits, which is what the picture can show.
bool IsDrawableCode(std::string_view code);

// The picture for a drawable code. Its noise is seeded from the code, so the same code always
// gives the same pixels (and the same JPEG bytes).
jpeg::Picture DrawCaptcha(std::string_view code);

// DrawCaptcha encoded as JPEG.
std::string CaptchaJpeg(std::string_view code);

}  // namespace standin
