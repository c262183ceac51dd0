// Pictures of what the web view shows, taken by the engine itself.
#pragma once

#include <chrono>
#include <memory>

#include "dom/Object.h"
#include "gfx/Bitmap.h"

typedef struct _WebKitWebView WebKitWebView;

namespace webkit {

// Draws the visible part at the current scroll position into `target` with its top-left corner
// at (x, y), in CSS pixels whatever the screen scale. S_FALSE when the engine gave no picture.
dom::HRESULT DrawViewport(WebKitWebView* view, gfx::Bitmap& target, int x, int y,
                          std::chrono::milliseconds limit);

// The same in two halves: the engine draws when the request reaches the page, after whatever
// was sent to the page before it, and the picture is painted into `target` when it is taken.
struct Shot;
using PendingShot = std::shared_ptr<Shot>;
PendingShot SendDrawViewport(WebKitWebView* view);
dom::HRESULT TakeDrawViewport(const PendingShot& shot, gfx::Bitmap& target, int x, int y,
                              std::chrono::milliseconds limit);

// The whole document in one picture; throws dom::Error when the engine gives none.
gfx::Bitmap SnapshotDocument(WebKitWebView* view, std::chrono::milliseconds limit);

}  // namespace webkit
