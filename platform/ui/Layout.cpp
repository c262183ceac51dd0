/*
 * Keeps a rectangle for each placed child and allocates exactly that, whatever size the child
 * prefers. Place and Replace give the rectangle to children_, which on_size_allocate reads, and
 * also to Gtk::Fixed through put and move.
 */
#include "ui/Layout.h"

namespace ui {

Layout::Layout(int width, int height) : width_(width), height_(height) {}

void Layout::Place(Gtk::Widget& child, Rect rect) {
  children_.push_back({&child, rect});
  child.set_size_request(rect.width, rect.height);
  put(child, rect.left, rect.top);
}

void Layout::Replace(Gtk::Widget& child, Rect rect) {
  for (auto& placed : children_)
    if (placed.widget == &child) placed.rect = rect;
  child.set_size_request(rect.width, rect.height);
  move(child, rect.left, rect.top);
}

void Layout::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  // The preferred-size methods answer from these fields, but GTK asks again only after a resize is
  // queued.
  queue_resize();
}

void Layout::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = width_;
}

void Layout::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = height_;
}

void Layout::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  // Without a window of its own, the container's offset must be added: at x 40, a child with left
  // 10 goes to 50, otherwise to 10.
  const int originX = get_has_window() ? 0 : allocation.get_x();
  const int originY = get_has_window() ? 0 : allocation.get_y();
  for (auto& placed : children_) {
    if (!placed.widget->get_visible()) continue;
    int minimum, natural;
    // GTK insists on being asked before allocating; the answer is not used.
    placed.widget->get_preferred_width(minimum, natural);
    placed.widget->get_preferred_height(minimum, natural);
    Gtk::Allocation child(originX + placed.rect.left, originY + placed.rect.top, placed.rect.width,
                          placed.rect.height);
    placed.widget->size_allocate(child);
  }
}

}  // namespace ui
