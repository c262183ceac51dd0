/*
 * Asks the engine for a picture of the view, waits for it with a time limit and paints it into a
 * bitmap at CSS size. Send starts a request and hands back a Shot shared with the callback; OnShot
 * fills it once the engine finishes, and Take pumps messages until then. A caller may send first
 * and take later, so other work can go to the page in between.
 */
#include "webkit/ViewSnapshot.h"

#include <cairo.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "gfx/Cairo.h"
#include "l10n/Translate.h"
#include "own/GLib.h"
#include "ui/Dispatch.h"
#include "ui/MessagePump.h"

namespace webkit {

struct Shot {
  bool done = false;
  gfx::SurfacePtr surface;
  int scale = 1;  // the view's screen scale when the picture was asked for
};

namespace {

// The callback owns a shared pointer of its own on the heap, freed here, so a picture arriving
// after the wait gave up still finds its Shot. A failure leaves the surface null but sets done,
// which ends the wait early.
void OnShot(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Shot>> holder(static_cast<std::shared_ptr<Shot>*>(data));
  own::GErrorPtr error;
  (*holder)->surface.reset(
      webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
  (*holder)->done = true;
}

PendingShot Send(WebKitWebView* view, WebKitSnapshotRegion region) {
  auto shot = std::make_shared<Shot>();
  shot->scale = gtk_widget_get_scale_factor(GTK_WIDGET(view));
  webkit_web_view_get_snapshot(view, region, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, OnShot,
                               new std::shared_ptr<Shot>(shot));
  return shot;
}

// The engine's picture, or null.
gfx::SurfacePtr Take(const PendingShot& shot, std::chrono::milliseconds limit) {
  ui::CallScope scope;
  if (!ui::PumpUntil([&] { return shot->done; }, limit)) return {};
  // Moved out, so a shot gives its picture once; a second take finds done set and returns null.
  gfx::SurfacePtr taken = std::move(shot->surface);
  cairo_surface_t* const surface = taken.get();
  if (!surface) return taken;
  // On a scaled screen the engine gives device pixels without saying so (WebKitGTK 2.50:
  // 658 x 114 for the 329 x 57 viewport at scale 2, device scale 1); mark the scale, so that
  // painting brings the picture back to CSS pixels.
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  // A surface that already carries a device scale keeps it.
  if (scaleX == 1 && scaleY == 1 && shot->scale > 1)
    cairo_surface_set_device_scale(surface, shot->scale, shot->scale);
  return taken;
}

// Size in CSS pixels.
void LogicalSize(cairo_surface_t* surface, double& width, double& height) {
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  // With scale 2 marked, 658 device pixels become 329.
  width = cairo_image_surface_get_width(surface) / scaleX;
  height = cairo_image_surface_get_height(surface) / scaleY;
}

void Paint(cairo_surface_t* surface, gfx::Bitmap& target, int x, int y) {
  double width, height;
  LogicalSize(surface, width, height);
  const gfx::ContextPtr context(cairo_create(target.Surface()));
  cairo_t* const cr = context.get();
  // The clip confines the SOURCE operator, which would otherwise clear the target outside the
  // picture; inside, it replaces old pixels, transparency included.
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_surface_mark_dirty(target.Surface());
}

}  // namespace

dom::HRESULT DrawViewport(WebKitWebView* view, gfx::Bitmap& target, int x, int y,
                          std::chrono::milliseconds limit) {
  return TakeDrawViewport(SendDrawViewport(view), target, x, y, limit);
}

PendingShot SendDrawViewport(WebKitWebView* view) {
  return Send(view, WEBKIT_SNAPSHOT_REGION_VISIBLE);
}

dom::HRESULT TakeDrawViewport(const PendingShot& shot, gfx::Bitmap& target, int x, int y,
                              std::chrono::milliseconds limit) {
  const gfx::SurfacePtr surface = Take(shot, limit);
  if (!surface) return dom::S_FALSE;
  // A target without a surface is skipped and still counts as success.
  if (target.Surface()) Paint(surface.get(), target, x, y);
  return dom::S_OK;
}

gfx::Bitmap SnapshotDocument(WebKitWebView* view, std::chrono::milliseconds limit) {
  const gfx::SurfacePtr surface = Take(Send(view, WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT), limit);
  if (!surface) throw dom::Error(dom::E_FAIL, _("The browser gave no picture of the page."));
  double width, height;
  LogicalSize(surface.get(), width, height);
  // The cast drops fractions: 657 device pixels at scale 2 are 328.5, so the bitmap is 328 wide.
  gfx::Bitmap picture(static_cast<int>(width), static_cast<int>(height));
  Paint(surface.get(), picture, 0, 0);
  return picture;
}

}  // namespace webkit
