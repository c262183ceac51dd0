#include "ui/Covered.h"

#include <gtk/gtk.h>

namespace ui {

Covered::Covered(Gtk::Widget& child) {
  set_can_focus(false);
  child.set_can_focus(false);
  add(child);
}

Glib::RefPtr<Atk::Object> Covered::get_accessible_vfunc() {
  if (!accessible_) {
    // The plain kind of accessible: no states, no children, unlike the toolkit's own, which
    // would say "showing" for a mapped control and list the one inside.
    auto* object = ATK_OBJECT(g_object_new(ATK_TYPE_OBJECT, nullptr));
    atk_object_set_role(object, ATK_ROLE_FILLER);
    if (Gtk::Widget* parent = get_parent())
      atk_object_set_parent(object, gtk_widget_get_accessible(parent->gobj()));
    accessible_ = Glib::wrap(object);
  }
  return accessible_;
}

void Covered::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (Gtk::Widget* child = get_child()) child->size_allocate(allocation);
}

}  // namespace ui
