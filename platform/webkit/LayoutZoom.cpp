#include "webkit/LayoutZoom.h"

#include <webkit2/webkit2.h>

#include <cmath>

namespace webkit {
namespace {

constexpr const char* kEngineScaleKey = "pelvorik-engine-text-scale";

// The engine's own factor follows the resolution only when it moves by more than 2 %, starting
// from 1; mirrored here so that the zoom cancels what the engine applies, not what it would.
double EngineScale(WebKitWebView* view, double resolution) {
  auto* applied = static_cast<double*>(g_object_get_data(G_OBJECT(view), kEngineScaleKey));
  if (!applied) {
    applied = g_new(double, 1);
    *applied = 1;
    g_object_set_data_full(G_OBJECT(view), kEngineScaleKey, applied, g_free);
  }
  const double wanted = resolution > 0 ? resolution / 96 : 1;
  if (std::abs(wanted / *applied - 1) > 0.02) *applied = wanted;
  return *applied;
}

void Apply(WebKitWebView* view) {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(view));
  const double scale = EngineScale(view, gdk_screen_get_resolution(screen));
  // The page zoom is the level times the engine's factor; make the product exactly 1.
  double level = 1 / scale;
  if (level * scale > 1) level = std::nextafter(level, 0.0);
  if (level * scale < 1) level = std::nextafter(level, 2.0);
  webkit_web_view_set_zoom_level(view, level);
}

void OnResolutionChanged(GdkScreen*, GParamSpec*, gpointer view) {
  Apply(static_cast<WebKitWebView*>(view));
}

}  // namespace

void KeepLayoutAtScreenPixels(WebKitWebView* view) {
  Apply(view);
  // Tied to the view: the handler goes when the view does.
  g_signal_connect_object(gtk_widget_get_screen(GTK_WIDGET(view)), "notify::resolution",
                          G_CALLBACK(OnResolutionChanged), view, G_CONNECT_DEFAULT);
}

}  // namespace webkit
