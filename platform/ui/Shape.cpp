/*
 * Paints everything black, then the colour one pixel in from each edge, leaving the rim as
 * outline.
 */
#include "ui/Shape.h"

namespace ui {

bool Shape::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int w = get_allocated_width(), h = get_allocated_height();
  cr->set_source_rgb(0, 0, 0);
  cr->paint();
  cr->set_source_rgb(red_, green_, blue_);
  cr->rectangle(1, 1, w - 2, h - 2);
  cr->fill();
  return true;
}

}  // namespace ui
