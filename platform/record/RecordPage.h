// The record of a check as one printed page: drawn with Pango on any cairo surface (a PDF file,
// a printer's page), and written as a PDF document of one A4 page.
#pragma once

#include <string>
#include <vector>

#include "gfx/Bitmap.h"

typedef struct _cairo cairo_t;

namespace record {

// An A4 page in PDF points (1/72 inch).
constexpr double kA4Width = 595.2756;
constexpr double kA4Height = 841.8898;

// "Label: value", the label in bold; a line without a label is its value alone.
struct Line {
  std::string label, value;
};

// What the page shows, in its order; the caller decides the words. Text is UTF-8; control
// characters are shown as spaces.
struct Page {
  std::string title;          // the heading's first line, and the document's title
  std::vector<Line> heading;  // under the title
  gfx::Bitmap picture;        // at its real size: a pixel is 1/96 inch, as on a screen
  std::vector<Line> lines;    // under the picture, as text to select and search
  // The document's metadata; the creation date as ISO 8601 with its offset
  // ("2027-01-03T01:15:04+02:00").
  std::string subject, creationDate, creator;
};

// Draws `page` on `cr`, whose units are points, on a page of `width` x `height` points with its
// top-left corner at (0, 0). The picture shrinks only where the page is too small for it; lines
// that do not fit are set smaller, and the last that still does not is cut with an ellipsis.
void Draw(cairo_t* cr, const Page& page, double width, double height);

// The page as a PDF document of one A4 page, with its metadata. Throws gfx::Error when cairo
// cannot make it (out of memory).
std::string Pdf(const Page& page);

}  // namespace record
