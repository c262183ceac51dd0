// A filled rectangle with a thin black outline: the status lamps.
#pragma once

#include <gtkmm/drawingarea.h>

namespace ui {

class Shape : public Gtk::DrawingArea {
 public:
  Shape(double red, double green, double blue) : red_(red), green_(green), blue_(blue) {}

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double red_, green_, blue_;
};

}  // namespace ui
