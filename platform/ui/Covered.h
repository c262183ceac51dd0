// A box for a control that lies wholly under others and is never seen: neither the keyboard's
// focus nor a screen reader reaches into it, while the control inside still draws and renders.
#pragma once

#include <gtkmm/bin.h>

namespace ui {

class Covered : public Gtk::Bin {
 public:
  explicit Covered(Gtk::Widget& child);

 protected:
  // An accessible with no children, neither showing nor focusable: the control under it stays
  // out of the tree that screen readers read.
  Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Glib::RefPtr<Atk::Object> accessible_;
};

}  // namespace ui
