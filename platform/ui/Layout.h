// A container that places each child at a fixed rectangle and asks for a fixed size itself,
// whatever its children would like (the web view would otherwise ask for its whole page).
#pragma once

#include <gtkmm/fixed.h>

#include <vector>

namespace ui {

struct Rect {
  int left, top, width, height;
};

class Layout : public Gtk::Fixed {
 public:
  Layout(int width, int height);
  void Place(Gtk::Widget& child, Rect rect);
  // Gives a placed child a new rectangle.
  void Replace(Gtk::Widget& child, Rect rect);
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Placed {
    Gtk::Widget* widget;
    Rect rect;
  };
  int width_, height_;
  std::vector<Placed> children_;
};

}  // namespace ui
