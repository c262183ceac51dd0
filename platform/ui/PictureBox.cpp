/*
 * Setting or changing the picture only marks the widget for redrawing; on_draw then scales,
 * centres and clips whatever picture_ holds at that moment.
 */
#include "ui/PictureBox.h"

#include <cairo.h>
#include <gdkmm/window.h>

#include <algorithm>

namespace ui {

void PictureBox::SetPicture(gfx::Bitmap picture) {
  picture_ = std::move(picture);
  queue_draw();
}

void PictureBox::Repaint() {
  queue_draw();
  // Only areas already invalidated are drawn here, so queue_draw has to come first.
  if (auto window = get_window(); window && get_mapped()) window->process_updates(true);
}

bool PictureBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int boxW = get_allocated_width(), boxH = get_allocated_height();
  const int picW = picture_.Width(), picH = picture_.Height();
  // Returning here also keeps the scale below from dividing by zero.
  if (!picture_.Surface() || picW == 0 || picH == 0) return true;
  double scale = 1;
  // A 200x100 picture in a 100x100 box gets min(0.5, 1) = 0.5: drawn 100x50, with y = 25.
  if (mode_ == PictureMode::StretchProportional)
    scale = std::min(double(boxW) / picW, double(boxH) / picH);
  // Centred in both modes; whole pixels keep an unscaled picture sharp.
  const double x = (boxW - picW * scale) / 2, y = (boxH - picH * scale) / 2;
  cairo_t* c = cr->cobj();
  cairo_save(c);
  cairo_rectangle(c, 0, 0, boxW, boxH);
  cairo_clip(c);
  cairo_translate(c, mode_ == PictureMode::Centre ? int(x) : x,
                  mode_ == PictureMode::Centre ? int(y) : y);
  cairo_scale(c, scale, scale);
  cairo_set_source_surface(c, picture_.Surface(), 0, 0);
  if (mode_ == PictureMode::Centre)
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
  cairo_paint(c);
  cairo_restore(c);
  return true;
}

}  // namespace ui
