#include "WebUtils.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Where the render interface puts the viewport's top-left corner in its bitmap.
constexpr std::int32_t kRenderOffset = 2;

// The side times the factor in extended precision, rounded to nearest with ties to even (the
// default rounding mode), then the low 32 bits of the 64-bit integer read as signed.
std::int32_t Scaled(std::int32_t side, double factor) {
  const long double rounded = std::nearbyint(static_cast<long double>(side) * factor);
  // Outside the 64-bit range (or NaN) the processor stores its "integer indefinite",
  // 0x8000000000000000, whose low half is 0; converting such a value in C++ is undefined.
  if (!(std::fabs(rounded) < 0x1p63L)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded)));
}

// The next position to ask for when moving back from `position` over a viewport of `client`
// pixels. Consecutive viewports overlap by 4 pixels; a viewport of 4 pixels or less has no such
// step, so it moves by its whole size (the render draws the viewport from (2, 2) exactly, so a
// full-width tile is sound), and an empty viewport, which shows nothing, goes straight to 0 so
// that the page still ends at its top-left corner.
std::int32_t NextPosition(std::int32_t position, std::int32_t client) {
  if (client > 4) return position - (client - 4);
  if (client > 0) return position - client;
  return 0;
}

// Scrolls the element over its whole scroll area, columns right to left and rows bottom to top,
// and copies each rendering's tile from (2, 2) of `render0` to its place in `page`.
// The passes of a direction end at position 0 (or below it, should an element read back a
// negative position), and also when the element does not take a position below the previous
// one (a page that pins its scroll position), so that no page can keep the capture going
// forever. An element that clamps as it should never meets that second test.
void Tile(dom::Element2& element, dom::ElementRender& render, gfx::Bitmap& render0,
          gfx::Bitmap& page) {
  const std::int32_t cw = element.clientWidth();
  const std::int32_t ch = element.clientHeight();
  std::int32_t x = element.scrollWidth();
  std::int32_t r = -1;
  for (;;) {
    element.setScrollLeft(x);
    x = element.scrollLeft();
    if (r != -1 && x >= r) break;
    if (r == -1) r = x + cw;
    std::int32_t y = element.scrollHeight();
    std::int32_t b = -1;
    for (;;) {
      element.setScrollTop(y);
      y = element.scrollTop();
      if (b != -1 && y >= b) break;
      if (b == -1) b = y + ch;
      if (render.DrawToDC(render0) == dom::S_OK)
        gfx::BitBlt(page, x, y, r - x, b - y, render0, kRenderOffset, kRenderOffset);
      if (y <= 0) break;
      b = y;
      y = NextPosition(y, ch);
    }
    if (x <= 0) break;
    r = x;
    x = NextPosition(x, cw);
  }
}

}  // namespace

dom::HRESULT GetScrollElement(dom::Browser& Browser, std::shared_ptr<dom::Element2>& Element) {
  Element.reset();
  const dom::ObjectPtr document = Browser.Document();
  if (!document) return dom::E_NOINTERFACE;
  std::shared_ptr<dom::Document> document2;
  dom::HRESULT hr = dom::QueryInterface(document, document2);
  if (dom::Failed(hr)) return hr;
  const dom::ObjectPtr body = document2->body();
  if (!body) return dom::E_NOINTERFACE;
  std::shared_ptr<dom::Element> bodyElement;
  hr = dom::QueryInterface(body, bodyElement);
  if (dom::Failed(hr)) return hr;
  const dom::ObjectPtr parent = bodyElement->parentElement();
  if (!parent) return dom::E_NOINTERFACE;
  std::shared_ptr<dom::Element2> root;
  // The root's width is tested first; its height is not read when the width is 0.
  if (dom::Succeeded(dom::QueryInterface(parent, root)) && root->clientWidth() != 0 &&
      root->clientHeight() != 0) {
    Element = std::move(root);
    return hr;
  }
  return dom::QueryInterface(body, Element);
}

// Without a scroll element the size is 0 x 0, so the scaled snapshot is an empty bitmap; its
// users only cut fixed rectangles, which then come out white.
TPoint GetPageSize(dom::Browser& Browser) {
  std::shared_ptr<dom::Element2> element;
  if (dom::Failed(GetScrollElement(Browser, element))) return {};
  TPoint size;
  size.Y = element->scrollHeight();
  size.X = element->scrollWidth();
  return size;
}

gfx::Bitmap CapturePageScaled(dom::Browser& Browser, double Factor) {
  const TPoint size = GetPageSize(Browser);
  return CapturePage(Browser, {Scaled(size.X, Factor), Scaled(size.Y, Factor)});
}

gfx::Bitmap CapturePage(dom::Browser& Browser, TPoint Size) {
  gfx::Bitmap snapshot;
  snapshot.SetWidth(Size.X);
  snapshot.SetHeight(Size.Y);
  // Keeps the browser window from repainting while the page is scrolled through; without a
  // hold (another holder has the lock) the capture goes on all the same.
  const std::unique_ptr<dom::UpdateHold> hold = Browser.HoldUpdates();

  std::shared_ptr<dom::Element2> element;
  if (dom::Failed(GetScrollElement(Browser, element))) return snapshot;
  std::shared_ptr<dom::ElementRender> render;
  if (dom::Failed(dom::QueryInterface<dom::ElementRender>(element, render))) return snapshot;

  // Locals, so that they are freed also when an exception leaves the tiling. The render draws
  // the viewport at (2, 2): a bitmap of the bare scroll size would cut off the last 2 columns
  // and rows of a page that is no larger than the viewport.
  gfx::Bitmap render0;
  render0.SetWidth(element->scrollWidth() + kRenderOffset);
  render0.SetHeight(element->scrollHeight() + kRenderOffset);
  gfx::Bitmap page;
  page.SetWidth(element->scrollWidth());
  page.SetHeight(element->scrollHeight());
  render->SetDocumentPrinter(u"Bitmap", render0);
  Tile(*element, *render, render0, page);
  gfx::StretchBlt(snapshot, 0, 0, Size.X, Size.Y, page, 0, 0, page.Width(), page.Height());
  return snapshot;
}
