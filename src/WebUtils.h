// The whole-page snapshot: the page scrolled through tile by tile and drawn into one bitmap.
#pragma once

#include <cstdint>
#include <memory>

#include "dom/Browser.h"
#include "dom/Interfaces.h"
#include "gfx/Bitmap.h"

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// The element whose scroll area is the page: S_OK with Element set, or a failure code.
dom::HRESULT GetScrollElement(dom::Browser& Browser, std::shared_ptr<dom::Element2>& Element);
// The size of the page's scroll area.
TPoint GetPageSize(dom::Browser& Browser);
// A snapshot of the whole page scaled by Factor; the caller owns it.
gfx::Bitmap CapturePageScaled(dom::Browser& Browser, double Factor);
// A snapshot of the whole page at the given size; the caller owns it.
gfx::Bitmap CapturePage(dom::Browser& Browser, TPoint Size);
