/*
 * Sets what ATK reports of a gtkmm widget, working on the accessible object GTK gives for it, and
 * ties a widget's focusability to its visibility.
 */
#include "ui/Accessible.h"

#include <gtk/gtk.h>

namespace ui {

void SetAccessibleName(Gtk::Widget& widget, const std::string& name, AccessibleRole role) {
  AtkObject* accessible = gtk_widget_get_accessible(widget.gobj());
  atk_object_set_name(accessible, name.c_str());
  // Keep matches neither test, so the widget's present role stays.
  if (role == AccessibleRole::Image) atk_object_set_role(accessible, ATK_ROLE_IMAGE);
  if (role == AccessibleRole::Icon) atk_object_set_role(accessible, ATK_ROLE_ICON);
}

void SetAccessibleDescription(Gtk::Widget& widget, const std::string& description) {
  atk_object_set_description(gtk_widget_get_accessible(widget.gobj()), description.c_str());
}

void SetAccessibleLabel(Gtk::Widget& widget, Gtk::Widget& label) {
  AtkObject* target = gtk_widget_get_accessible(widget.gobj());
  AtkObject* source = gtk_widget_get_accessible(label.gobj());
  // Each call records one direction only, so the pair takes two.
  atk_object_add_relationship(target, ATK_RELATION_LABELLED_BY, source);
  atk_object_add_relationship(source, ATK_RELATION_LABEL_FOR, target);
}

void FocusableOnlyWhenShown(Gtk::Widget& widget) {
  if (!widget.get_can_focus()) return;
  const auto follow = [&widget] { widget.set_can_focus(widget.get_visible()); };
  widget.property_visible().signal_changed().connect(follow);
  // The signal reports only later changes, so the present state is applied here.
  follow();
}

}  // namespace ui
