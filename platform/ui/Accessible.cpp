#include "ui/Accessible.h"

#include <gtk/gtk.h>
#include <gtkmm/window.h>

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

void Announce(Gtk::Widget& from, const std::string& text) {
  AtkObject* accessible = gtk_widget_get_accessible(from.gobj());
  // ATK has the signal since 2.46.
  if (g_signal_lookup("announcement", G_OBJECT_TYPE(accessible)) != 0) {
    g_signal_emit_by_name(accessible, "announcement", text.c_str());
    return;
  }
  atk_object_set_description(accessible, text.c_str());
  if (from.get_can_focus() && from.get_visible()) from.grab_focus();
}

void HideMovingFocus(Gtk::Widget& widget) {
  if (widget.has_focus())
    if (auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel()))
      window->child_focus(Gtk::DIR_TAB_FORWARD);
  widget.hide();
}

void FocusableOnlyWhenShown(Gtk::Widget& widget) {
  if (!widget.get_can_focus()) return;
  const auto follow = [&widget] { widget.set_can_focus(widget.get_visible()); };
  widget.property_visible().signal_changed().connect(follow);
  // The signal reports only later changes, so the present state is applied here.
  follow();
}

}  // namespace ui
