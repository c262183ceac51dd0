#include "webkit/WindowUpdateLock.h"

#include <gtk/gtk.h>

#include "own/GLib.h"

namespace webkit {
namespace {
// The window whose updates are frozen; the lock keeps it alive until it thaws it.
own::GObjectPtr<GdkWindow> locked;
// A child widget that the lock took off the screen, to be put back when it is released, and
// the sibling windows that lay above it (putting a window back raises it to the top).
GtkWidget* unmapped = nullptr;
GList* above = nullptr;

// A window inside another one is also taken off the screen while locked: then its content is
// not asked for pictures to repaint at all (a web view's page then stops drawing for the
// screen after every scroll, which costs as much as the renders the capture asks for).
void Unmap(GtkWidget* window) {
  if (gtk_widget_is_toplevel(window) || !gtk_widget_get_mapped(window)) return;
  GdkWindow* own = gtk_widget_get_window(window);
  if (GdkWindow* parent = own ? gdk_window_get_parent(own) : nullptr) {
    // Topmost first.
    for (GList* item = gdk_window_peek_children(parent); item && item->data != own;
         item = item->next)
      above = g_list_prepend(above, g_object_ref(item->data));
  }
  unmapped = GTK_WIDGET(g_object_ref(window));
  gtk_widget_set_child_visible(unmapped, FALSE);
}

// Back under the lowest of the windows that lay above it, which may have been raised since.
void Remap() {
  if (!unmapped) return;
  gtk_widget_set_child_visible(unmapped, TRUE);
  GdkWindow* own = gtk_widget_get_window(unmapped);
  GdkWindow* parent = own ? gdk_window_get_parent(own) : nullptr;
  if (parent) {
    GList* siblings = gdk_window_peek_children(parent);
    GdkWindow* lowest = nullptr;
    int lowestIndex = -1;
    for (GList* item = above; item; item = item->next) {
      const int index = g_list_index(siblings, item->data);
      if (index > lowestIndex) {
        lowestIndex = index;
        lowest = GDK_WINDOW(item->data);
      }
    }
    if (lowest) gdk_window_restack(own, lowest, FALSE);
  }
  g_list_free_full(above, g_object_unref);
  above = nullptr;
  g_object_unref(unmapped);
  unmapped = nullptr;
}
}  // namespace

bool LockWindowUpdate(GtkWidget* window) {
  if (!window) {
    if (!locked) return false;
    Remap();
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
  Unmap(window);
  return true;
}

}  // namespace webkit
