// A box showing a picture, either centred at its own size or fitted with its proportions kept.
#pragma once

#include <gtkmm/drawingarea.h>

#include "gfx/Bitmap.h"

namespace ui {

enum class PictureMode { Centre, StretchProportional };

class PictureBox : public Gtk::DrawingArea {
 public:
  explicit PictureBox(PictureMode mode) : mode_(mode) {}
  // The box owns its picture; writers change it in place and then call Repaint.
  gfx::Bitmap& Picture() { return picture_; }
  const gfx::Bitmap& Picture() const { return picture_; }
  void SetPicture(gfx::Bitmap picture);
  // Draws at once, before returning, when the box is on screen.
  void Repaint();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  PictureMode mode_;
  gfx::Bitmap picture_;
};

}  // namespace ui
