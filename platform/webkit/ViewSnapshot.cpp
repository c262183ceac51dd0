#include "webkit/ViewSnapshot.h"

#include <cairo.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "ui/Dispatch.h"
#include "ui/MessagePump.h"

namespace webkit {
namespace {

struct Shot {
  bool done = false;
  cairo_surface_t* surface = nullptr;
  ~Shot() {
    if (surface) cairo_surface_destroy(surface);
  }
};

void OnShot(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Shot>> holder(static_cast<std::shared_ptr<Shot>*>(data));
  GError* error = nullptr;
  (*holder)->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (error) g_error_free(error);
  (*holder)->done = true;
}

// The engine's picture, or null; the caller owns it.
cairo_surface_t* Take(WebKitWebView* view, WebKitSnapshotRegion region,
                      std::chrono::milliseconds limit) {
  auto shot = std::make_shared<Shot>();
  webkit_web_view_get_snapshot(view, region, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, OnShot,
                               new std::shared_ptr<Shot>(shot));
  ui::CallScope scope;
  if (!ui::PumpUntil([&] { return shot->done; }, limit)) return nullptr;
  cairo_surface_t* surface = std::exchange(shot->surface, nullptr);
  // The engine gives none when it fails, as when the page's renderer stops meanwhile.
  if (!surface) return nullptr;
  // On a scaled screen the engine gives device pixels without saying so (WebKitGTK 2.50:
  // 658 x 114 for the 329 x 57 viewport at scale 2, device scale 1); mark the scale, so that
  // painting brings the picture back to CSS pixels.
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view));
  if (scaleX == 1 && scaleY == 1 && scale > 1)
    cairo_surface_set_device_scale(surface, scale, scale);
  return surface;
}

// Size in CSS pixels.
void LogicalSize(cairo_surface_t* surface, double& width, double& height) {
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  width = cairo_image_surface_get_width(surface) / scaleX;
  height = cairo_image_surface_get_height(surface) / scaleY;
}

void Paint(cairo_surface_t* surface, gfx::Bitmap& target, int x, int y) {
  double width, height;
  LogicalSize(surface, width, height);
  cairo_t* cr = cairo_create(target.Surface());
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(target.Surface());
}

}  // namespace

dom::HRESULT DrawViewport(WebKitWebView* view, gfx::Bitmap& target, int x, int y,
                          std::chrono::milliseconds limit) {
  cairo_surface_t* surface = Take(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, limit);
  if (!surface) return dom::S_FALSE;
  if (target.Surface()) Paint(surface, target, x, y);
  cairo_surface_destroy(surface);
  return dom::S_OK;
}

gfx::Bitmap SnapshotDocument(WebKitWebView* view, std::chrono::milliseconds limit) {
  cairo_surface_t* surface = Take(view, WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, limit);
  if (!surface) throw dom::Error(dom::E_FAIL, "The browser gave no picture of the page.");
  double width, height;
  LogicalSize(surface, width, height);
  gfx::Bitmap picture(static_cast<int>(width), static_cast<int>(height));
  Paint(surface, picture, 0, 0);
  cairo_surface_destroy(surface);
  return picture;
}

}  // namespace webkit
