// A panel: a surface of its own with a raised bevel, a fixed layout inside and an optional
// centred caption.
#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "ui/Layout.h"

namespace ui {

class Panel : public Gtk::EventBox {
 public:
  Panel(int width, int height, const std::string& caption = "");
  Layout& Children() { return layout_; }
  // The caption's label; null for a panel without one.
  Gtk::Label* Caption() { return caption_.get(); }

 private:
  Layout layout_;
  std::unique_ptr<Gtk::Label> caption_;
};

}  // namespace ui
