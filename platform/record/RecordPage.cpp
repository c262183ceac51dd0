#include "record/RecordPage.h"

#include <cairo-pdf.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/Cairo.h"
#include "l10n/Translate.h"
#include "own/Handle.h"

namespace record {
namespace {

using LayoutPtr = own::Handle<PangoLayout, g_object_unref>;
using FontPtr = own::Handle<PangoFontDescription, pango_font_description_free>;

constexpr double kMargin = 42;  // 15 mm
constexpr double kGap = 9;
// A CSS pixel, as the engine drew the page: 1/96 inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;
constexpr double kTitleSize = 14, kHeadingSize = 9.5, kLineSize = 9, kSmallestLineSize = 5.5;

std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

std::string Escaped(const std::string& text) {
  const std::string printable = Printable(text);
  char* escaped = g_markup_escape_text(printable.data(), static_cast<gssize>(printable.size()));
  std::string result = escaped;
  g_free(escaped);
  return result;
}

// Each line as a paragraph of its own, its label in bold.
std::string Markup(const std::vector<Line>& lines) {
  std::string markup;
  for (const Line& line : lines) {
    if (!markup.empty()) markup += '\n';
    if (!line.label.empty()) markup += "<b>" + Escaped(line.label) + ":</b> ";
    markup += Escaped(line.value);
  }
  return markup;
}

LayoutPtr NewLayout(cairo_t* cr, double width, double size, bool bold) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  const FontPtr font(pango_font_description_from_string("Sans"));
  pango_font_description_set_size(font.get(), static_cast<int>(size * PANGO_SCALE));
  if (bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  // An address or a value without spaces breaks anywhere rather than leaving the page.
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  return layout;
}

double Height(PangoLayout* layout) {
  int width = 0, height = 0;
  pango_layout_get_size(layout, &width, &height);
  return static_cast<double>(height) / PANGO_SCALE;
}

// Draws at (x, y) and returns the height taken.
double Show(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  return Height(layout);
}

void ShowPicture(cairo_t* cr, const gfx::Bitmap& picture, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture.Surface(), 0, 0);
  cairo_rectangle(cr, 0, 0, picture.Width(), picture.Height());
  cairo_fill(cr);
  cairo_restore(cr);
  // A hairline frame, so that a white answer still shows where the picture ends.
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, x - 0.25, y - 0.25, picture.Width() * scale + 0.5,
                  picture.Height() * scale + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void Draw(cairo_t* cr, const Page& page, double width, double height) {
  const double contentWidth = std::max(1.0, width - 2 * kMargin);
  const double bottom = height - kMargin;
  double y = kMargin;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);

  LayoutPtr title = NewLayout(cr, contentWidth, kTitleSize, true);
  const std::string titleText = Printable(page.title);
  pango_layout_set_text(title.get(), titleText.c_str(), -1);
  y += Show(cr, title.get(), kMargin, y) + kGap / 2;

  LayoutPtr heading = NewLayout(cr, contentWidth, kHeadingSize, false);
  pango_layout_set_markup(heading.get(), Markup(page.heading).c_str(), -1);
  y += Show(cr, heading.get(), kMargin, y) + kGap;

  if (page.picture.Width() > 0 && page.picture.Height() > 0) {
    // At its real size where the page has room; a smaller page or a larger picture shrinks it,
    // keeping its proportions and a few lines' room below.
    const double room = std::max(0.0, bottom - y - 4 * kLineSize);
    const double scale = std::min(
        {kPointsPerPixel, contentWidth / page.picture.Width(), room / page.picture.Height()});
    if (scale > 0) {
      ShowPicture(cr, page.picture, kMargin, y, scale);
      y += page.picture.Height() * scale + kGap;
    }
  }

  if (!page.lines.empty() && bottom > y) {
    const std::string markup = Markup(page.lines);
    LayoutPtr lines;
    for (double size = kLineSize; size >= kSmallestLineSize; size -= 0.5) {
      lines = NewLayout(cr, contentWidth, size, false);
      pango_layout_set_markup(lines.get(), markup.c_str(), -1);
      if (Height(lines.get()) <= bottom - y) break;
    }
    if (Height(lines.get()) > bottom - y) {
      // Even the smallest size leaves lines over: they end in an ellipsis at the margin.
      pango_layout_set_height(lines.get(), static_cast<int>((bottom - y) * PANGO_SCALE));
      pango_layout_set_ellipsize(lines.get(), PANGO_ELLIPSIZE_END);
    }
    Show(cr, lines.get(), kMargin, y);
  }
  cairo_restore(cr);
}

std::string Pdf(const Page& page) {
  std::string bytes;
  const gfx::SurfacePtr surface(
      cairo_pdf_surface_create_for_stream(AppendTo, &bytes, kA4Width, kA4Height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 Printable(page.title).c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT,
                                 Printable(page.subject).c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                 Printable(page.creator).c_str());
  if (!page.creationDate.empty())
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                   page.creationDate.c_str());
  {
    const gfx::ContextPtr cr(cairo_create(surface.get()));
    Draw(cr.get(), page, kA4Width, kA4Height);
    cairo_show_page(cr.get());
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw gfx::Error(l10n::Format(_("The PDF document could not be made: %s."),
                                  {cairo_status_to_string(cairo_surface_status(surface.get()))}));
  return bytes;
}

}  // namespace record
