#include "os/WindowUpdateLock.h"

#include <gtk/gtk.h>

namespace os {
namespace {
GdkWindow* locked = nullptr;
}

bool LockWindowUpdate(GtkWidget* window) {
  if (!window) {
    if (!locked) return false;
    gdk_window_thaw_updates(locked);
    g_object_unref(locked);
    locked = nullptr;
    return true;
  }
  if (locked) return false;
  if (!gtk_widget_get_realized(window)) gtk_widget_realize(window);
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (!gdkWindow) return false;
  locked = GDK_WINDOW(g_object_ref(gdkWindow));
  gdk_window_freeze_updates(locked);
  return true;
}

}  // namespace os
