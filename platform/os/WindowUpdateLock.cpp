#include "os/WindowUpdateLock.h"

#include <gtk/gtk.h>

namespace os {
namespace {
GdkWindow* locked = nullptr;
// A child widget that the lock took off the screen, to be put back when it is released, and
// the sibling window that lay just above it (putting a window back raises it to the top).
GtkWidget* unmapped = nullptr;
GdkWindow* above = nullptr;

// A window inside another one is also taken off the screen while locked: then its content is
// not asked for pictures to repaint at all (a web view's page then stops drawing for the
// screen after every scroll, which costs as much as the renders the capture asks for).
void Unmap(GtkWidget* window) {
  if (gtk_widget_is_toplevel(window) || !gtk_widget_get_mapped(window)) return;
  GdkWindow* own = gtk_widget_get_window(window);
  if (GdkWindow* parent = own ? gdk_window_get_parent(own) : nullptr) {
    // Topmost first.
    GList* siblings = gdk_window_peek_children(parent);
    for (GList* item = siblings; item; item = item->next)
      if (item->data == own && item->prev) above = GDK_WINDOW(g_object_ref(item->prev->data));
  }
  unmapped = GTK_WIDGET(g_object_ref(window));
  gtk_widget_set_child_visible(unmapped, FALSE);
}

void Remap() {
  if (!unmapped) return;
  gtk_widget_set_child_visible(unmapped, TRUE);
  GdkWindow* own = gtk_widget_get_window(unmapped);
  if (above && own && !gdk_window_is_destroyed(above) &&
      gdk_window_get_parent(above) == gdk_window_get_parent(own))
    gdk_window_restack(own, above, FALSE);
  if (above) g_object_unref(above);
  above = nullptr;
  g_object_unref(unmapped);
  unmapped = nullptr;
}
}  // namespace

bool LockWindowUpdate(GtkWidget* window) {
  if (!window) {
    if (!locked) return false;
    Remap();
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
  Unmap(window);
  return true;
}

}  // namespace os
