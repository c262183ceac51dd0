// Pictures that tests expect: the captcha as the site serves it, a long page of text and
// tables, and comparisons pixel by pixel.
#pragma once

#include <string>

#include "XDisplay.h"
#include "gfx/Bitmap.h"

namespace testing_support {

// The JPEG at `url` (a site's /kaptcha.jpg) fetched and decoded as the program's own download
// does, to compare a cut captcha with.
gfx::Bitmap ServedCaptcha(const std::string& url);

// Same size and every pixel equal.
bool SamePicture(const gfx::Bitmap& a, const gfx::Bitmap& b);

// The picture as a screen grab reads it, to compare with what a window shows.
ScreenPixels AsScreenPixels(const gfx::Bitmap& picture);

// Paragraphs of text and a bordered table of `rows` rows on a `width` x `height` body that hides
// its overflow: antialiased glyphs and hairlines across every tile's edges.
std::string LongTextPage(int width, int height, int paragraphs, int rows);

}  // namespace testing_support
