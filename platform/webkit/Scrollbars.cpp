/*
 * Hides the root scrollbars through a user style sheet for as long as the engine overlays them.
 * HideOverlayScrollbars applies the sheet once and then listens to the toolkit's setting; each
 * change runs Apply again, which decides afresh.
 */
#include "webkit/Scrollbars.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "own/GLib.h"

namespace webkit {
namespace {

constexpr const char* kOverlaySetting = "gtk-overlay-scrolling";

// The toolkit's settings where they hold the overlay setting (older GTK 3 has none), else null.
GtkSettings* SettingsWithOverlay() {
  // Null when there is no default screen. The property is looked up first because reading or
  // watching an unknown one draws a toolkit warning.
  GtkSettings* settings = gtk_settings_get_default();
  return settings && g_object_class_find_property(G_OBJECT_GET_CLASS(settings), kOverlaySetting)
             ? settings
             : nullptr;
}

void Apply(WebKitUserContentManager* content) {
  // Clearing first keeps repeated runs from stacking sheets, and leaves none once overlaying is
  // off.
  webkit_user_content_manager_remove_all_style_sheets(content);
  if (!EngineOverlaysScrollbars()) return;
  const own::Handle<WebKitUserStyleSheet, webkit_user_style_sheet_unref> sheet(
      webkit_user_style_sheet_new(":root { scrollbar-width: none !important; }",
                                  WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr));
  webkit_user_content_manager_add_style_sheet(content, sheet.get());
}

// `content` is still alive here, as g_signal_connect_object drops the handler along with it.
void OnOverlaySettingChanged(GObject*, GParamSpec*, gpointer content) {
  Apply(WEBKIT_USER_CONTENT_MANAGER(content));
}

}  // namespace

bool EngineOverlaysScrollbars() {
  if (g_strcmp0(g_getenv("GTK_OVERLAY_SCROLLING"), "0") == 0) return false;
  GtkSettings* settings = SettingsWithOverlay();
  if (!settings) return true;
  gboolean overlay = TRUE;
  g_object_get(settings, kOverlaySetting, &overlay, nullptr);
  return overlay;
}

void HideOverlayScrollbars(WebKitUserContentManager* content) {
  Apply(content);
  // The engine follows the desktop's setting as it changes, and so do the sheets.
  if (GtkSettings* settings = SettingsWithOverlay())
    g_signal_connect_object(settings, "notify::gtk-overlay-scrolling",
                            G_CALLBACK(OnOverlaySettingChanged), content, GConnectFlags(0));
}

}  // namespace webkit
