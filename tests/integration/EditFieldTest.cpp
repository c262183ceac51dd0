// The edit fields show what is typed: five and six captcha characters and a ten-digit fiscal
// code, typed into the window's fields, are drawn whole, inside a frame no wider than a classic
// edit's; the captcha field's face steps down for six, never below 12 pixels.
#include <cairo.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "Main.h"
#include "ShownWindow.h"

namespace {

// The field as drawn, one RGB value a pixel.
std::vector<std::uint32_t> Draw(Gtk::Entry& entry) {
  const int width = entry.get_allocated_width(), height = entry.get_allocated_height();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(GTK_WIDGET(entry.gobj()), cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    for (int x = 0; x < width; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

struct Typed {
  int drawnWidth = 0;    // columns that the typed text changed, from the first to the last
  int textWidth = 0;     // the ink width of the whole text in the field's own font
  int firstColumn = -1;  // where its ink begins in the field
};

// Types `text` into the field a character at a time, as the keyboard does, moves the focus away
// (so that no cursor is drawn) and compares the field with and without the text.
Typed TypeAndMeasure(TMainForm& form, Gtk::Entry& entry, const std::string& text) {
  entry.set_text("");
  entry.grab_focus();
  for (char c : text)
    g_signal_emit_by_name(entry.gobj(), "insert-at-cursor", std::string(1, c).c_str());
  // The entry takes its text and focus changes into its drawing from the loop, which gives no
  // sign when it is done: these short pumps stand for the user's pause between the steps.
  testing_support::PumpFor(100);
  form.bCropKaptcha.grab_focus();
  testing_support::PumpFor(100);
  const auto with = Draw(entry);
  const std::string typed = entry.get_text();
  // In the face the text was drawn in, which may step down for a longer text.
  Pango::Rectangle ink, logical;
  entry.create_pango_layout(text)->get_pixel_extents(ink, logical);
  // The empty field is drawn bare: a placeholder it shows while empty is no typed text.
  const std::string placeholder = entry.get_placeholder_text();
  entry.set_placeholder_text("");
  entry.set_text("");
  testing_support::PumpFor(50);
  const auto without = Draw(entry);
  entry.set_text(typed);
  entry.set_placeholder_text(placeholder);

  Typed measured;
  const int width = entry.get_allocated_width();
  int last = -1;
  for (std::size_t i = 0; i < with.size(); ++i)
    if (with[i] != without[i]) {
      const int x = static_cast<int>(i % width);
      measured.firstColumn = measured.firstColumn < 0 ? x : std::min(measured.firstColumn, x);
      last = std::max(last, x);
    }
  if (last >= 0) measured.drawnWidth = last - measured.firstColumn + 1;
  measured.textWidth = ink.get_width();
  return measured;
}

// The size in pixels of the face the field draws its text in.
int FacePx(Gtk::Entry& entry) {
  auto style = entry.get_style_context();
  const Pango::FontDescription font = style->get_font(style->get_state());
  // The toolkit hands a CSS size over in points, at its 96 pixels to the inch.
  return (font.get_size() * 96 / 72 + Pango::SCALE / 2) / Pango::SCALE;
}

TEST(EditFields, ShowWhatIsTypedWhole) {
  struct Case {
    Gtk::Entry TMainForm::*field;
    const char* text;
    int smallestPx, largestPx;  // the face's size it may show the text in
  };
  const Case cases[] = {{&TMainForm::kaptcha, "AB12C", 14, 14},
                        {&TMainForm::kaptcha, "K7P4Q", 14, 14},
                        // Six of the stand-in's characters, which it sends every other time.
                        {&TMainForm::kaptcha, "AB12C3", 12, 13},
                        {&TMainForm::kaptcha, "K7P4Q9", 12, 13},
                        {&TMainForm::kaptcha, "HK7P4Q", 12, 13},
                        {&TMainForm::kaptcha, "AB", 14, 14},
                        {&TMainForm::CIF, "1234567897", 16, 16}};
  testing_support::WithShownWindow([&](TMainForm& form) {
    // The typing takes longer than the captcha step's settle time: the step, which finds no
    // lookup page on the blank one, must not come in the middle.
    form.Timer2.SetEnabled(false);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      Gtk::Entry& entry = form.*c.field;
      auto style = entry.get_style_context();
      const Gtk::Border border = style->get_border(style->get_state());
      const Gtk::Border padding = style->get_padding(style->get_state());
      EXPECT_LE(border.get_left() + padding.get_left(), 2);
      EXPECT_LE(border.get_right() + padding.get_right(), 2);

      const Typed typed = TypeAndMeasure(form, entry, c.text);
      EXPECT_EQ(entry.get_text(), c.text);
      const int px = FacePx(entry);
      EXPECT_GE(px, c.smallestPx);
      EXPECT_LE(px, c.largestPx);
      // Every column of the text's ink is drawn, none of it on the frame.
      EXPECT_EQ(typed.drawnWidth, typed.textWidth);
      EXPECT_GE(typed.firstColumn, border.get_left() + padding.get_left());
      EXPECT_LE(typed.firstColumn + typed.drawnWidth,
                entry.get_allocated_width() - border.get_right() - padding.get_right());
    }
  });
}

// CIF keeps the window's own face at the laid-out 16 pixels, where ten digits fit; only the
// captcha field, 43 pixels wide, takes a narrow face.
TEST(EditFields, OnlyTheCaptchaFieldTakesANarrowFace) {
  testing_support::WithShownWindow([&](TMainForm& form) {
    const auto face = [](Gtk::Widget& widget) {
      auto style = widget.get_style_context();
      const Pango::FontDescription wanted = style->get_font(style->get_state());
      return widget.get_pango_context()->load_font(wanted)->describe();
    };
    const Pango::FontDescription window = face(form.Verifica), cif = face(form.CIF),
                                 captcha = face(form.kaptcha);
    EXPECT_EQ(cif.get_family(), window.get_family());
    auto cifStyle = form.CIF.get_style_context();
    const Pango::FontDescription cifWanted = cifStyle->get_font(cifStyle->get_state());
    // The toolkit hands a CSS size over in points, at its 96 pixels to the inch.
    EXPECT_EQ(cifWanted.get_size() * 96 / 72, 16 * Pango::SCALE);
    EXPECT_NE(captcha.get_family(), window.get_family());
    const std::string captchaFamily = captcha.get_family();
    EXPECT_NE(captchaFamily.find("Narrow"), std::string::npos) << captchaFamily;
  });
}

// A code too long for the field at 12 pixels scrolls, as in any field: its face goes no
// smaller, and the field shows its end, where the cursor is.
TEST(EditFields, ALongerCaptchaScrollsAtTwelvePixels) {
  testing_support::WithShownWindow([&](TMainForm& form) {
    form.Timer2.SetEnabled(false);  // no captcha step on the blank page in the middle
    Gtk::Entry& entry = form.kaptcha;
    entry.grab_focus();
    for (char c : std::string("AB12C3D4E5"))
      g_signal_emit_by_name(entry.gobj(), "insert-at-cursor", std::string(1, c).c_str());
    testing_support::PumpFor(100);
    EXPECT_EQ(FacePx(entry), 12);
    int x = 0, y = 0;
    entry.get_layout_offsets(x, y);
    GdkRectangle area{};
    gtk_entry_get_text_area(entry.gobj(), &area);
    EXPECT_LT(x, area.x) << "the start is scrolled out of view";
    // And back to the laid-out face once the code fits again.
    entry.set_text("AB1");
    testing_support::PumpFor(100);
    EXPECT_EQ(FacePx(entry), 14);
  });
}

}  // namespace
