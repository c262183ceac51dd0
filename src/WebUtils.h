// The whole-page snapshot: the page scrolled through tile by tile and drawn into one bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Crop.h"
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

// What a snapshot holds. With a `Need` (in the snapshot's pixels), only that part of the page:
// only the renders whose tiles meet it are made, at the scroll positions of a whole capture, so
// it shows the same pixels; its origin (gfx::Bitmap::OriginX/Y) is the part's top-left corner,
// and CropBitmap cuts it at the page's points, white outside the part. Without one, the whole
// page. Either is held to these bounds, from its top-left corner.
inline constexpr std::int32_t kMaxSnapshotSide = 16384;
inline constexpr std::int64_t kMaxSnapshotPixels = 8192 * 8192;
// Whether a snapshot of that size holds it whole.
bool WithinSnapshotBounds(TPoint Size);

// A snapshot of the page scaled by Factor, whole or the needed part; the caller owns it.
gfx::Bitmap CapturePageScaled(dom::Browser& Browser, double Factor,
                              const std::optional<CropRect>& Need = std::nullopt);
// A snapshot of the page at the given size, whole or the needed part; the caller owns it.
gfx::Bitmap CapturePage(dom::Browser& Browser, TPoint Size,
                        const std::optional<CropRect>& Need = std::nullopt);
