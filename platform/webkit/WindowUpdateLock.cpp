#include "webkit/WindowUpdateLock.h"

#include <gtk/gtk.h>

#include "own/GLib.h"

namespace webkit {
namespace {
// The window whose updates are frozen; the lock keeps it alive until it thaws it.
own::GObjectPtr<GdkWindow> locked;
}  // namespace

bool LockWindowUpdate(GtkWidget* window) {
  if (!window) {
    if (!locked) return false;
    gdk_window_thaw_updates(locked.get());
    locked.reset();
    return true;
  }
  if (locked) return false;
  if (!gtk_widget_get_realized(window)) gtk_widget_realize(window);
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (!gdkWindow) return false;
  locked = own::GObjectPtr<GdkWindow>::Ref(gdkWindow);
  gdk_window_freeze_updates(locked.get());
  return true;
}

}  // namespace webkit
