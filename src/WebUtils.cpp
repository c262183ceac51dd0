#include "WebUtils.h"

dom::HRESULT GetScrollElement(dom::Browser&, std::shared_ptr<dom::Element2>& Element) {
  Element.reset();
  return dom::E_NOINTERFACE;
}
TPoint GetPageSize(dom::Browser&) { return {}; }
gfx::Bitmap CapturePageScaled(dom::Browser& Browser, double) { return CapturePage(Browser, {}); }
gfx::Bitmap CapturePage(dom::Browser&, TPoint Size) { return gfx::Bitmap(Size.X, Size.Y); }
