#include "ui/FittedText.h"

#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <pangomm/layout.h>

#include <memory>
#include <string>

namespace ui {
namespace {

struct Fitting {
  int largest, smallest, shown;
  int areaWidth = 0;
  Glib::RefPtr<Gtk::CssProvider> css = Gtk::CssProvider::create();
};

// The theme's transitions would pass through the sizes between, the text cut meanwhile.
std::string Rule(int px) {
  return "entry { font-size: " + std::to_string(px) + "px; transition: none; }";
}

// Text width in pixels at `px`, in the field's own face.
int TextWidth(Gtk::Entry& field, int px) {
  Pango::FontDescription face = field.get_pango_context()->get_font_description();
  face.set_absolute_size(px * PANGO_SCALE);
  Glib::RefPtr<Pango::Layout> layout = field.create_pango_layout(field.get_text());
  layout->set_font_description(face);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return width;
}

void Fit(Gtk::Entry& field, Fitting& fitting) {
  GdkRectangle area{};
  gtk_entry_get_text_area(field.gobj(), &area);
  if (area.width <= 0) return;
  fitting.areaWidth = area.width;
  int px = fitting.smallest;
  for (int candidate = fitting.largest; candidate > fitting.smallest; --candidate)
    // Strictly less: the cursor after the last character takes a pixel of its own.
    if (TextWidth(field, candidate) < area.width) {
      px = candidate;
      break;
    }
  if (px == fitting.shown) return;
  fitting.shown = px;
  // Above the style sheet that laid out the field's face, for this field alone.
  fitting.css->load_from_data(Rule(px));
}

}  // namespace

void FitTextToField(Gtk::Entry& field, int largestPx, int smallestPx) {
  auto fitting = std::make_shared<Fitting>(Fitting{largestPx, smallestPx, largestPx});
  fitting->css->load_from_data(Rule(largestPx));
  field.get_style_context()->add_provider(fitting->css,
                                          GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  Gtk::Entry* target = &field;
  field.signal_changed().connect([target, fitting] { Fit(*target, *fitting); });
  // The text area is known once the field has its place.
  field.signal_size_allocate().connect([target, fitting](Gtk::Allocation&) {
    GdkRectangle area{};
    gtk_entry_get_text_area(target->gobj(), &area);
    if (area.width != fitting->areaWidth) Fit(*target, *fitting);
  });
}

}  // namespace ui
