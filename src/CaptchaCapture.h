// The captcha cut out of the lookup page: captured only as far as the cut needs, and once more
// when the page moves its picture meanwhile.
#pragma once

#include "LookupPage.h"
#include "dom/Browser.h"
#include "dom/Interfaces.h"
#include "gfx/Bitmap.h"

// Cuts the captcha into Target where the page lays its picture out (`Page`'s captcha file), or from
// the fixed band on a page without one (leaving Target alone when the band holds none). When the
// picture's box differs after the capture, the page is captured once more (whole, within the
// snapshot's bounds); should it differ yet again, the cut follows the box last read.
void CaptureCaptcha(const LookupPage& Page, dom::Browser& Browser, dom::Document& Document,
                    gfx::Bitmap& Target);
