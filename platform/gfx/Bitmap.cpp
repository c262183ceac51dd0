/*
 * Keeps each picture in a cairo image surface and does its resizing, pixel access, filling,
 * decoding and block copies on it. New surfaces start white, so whatever a resize or a decode does
 * not cover stays white. Rectangle copies and fills are drawn through cairo, while single pixels
 * and decoded rows are read or written directly in the surface's memory. Direct access needs a
 * flush before it and, after a write, a mark as dirty, so that cairo's drawing and the memory
 * agree. Colours swap red and blue on the way, since a Color has red in its low byte and cairo has
 * blue there.
 */
#include "gfx/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <utility>

#include "gfx/Cairo.h"
#include "l10n/Translate.h"

namespace gfx {
namespace {

// Cairo's own limit on an image surface side.
constexpr int kMaxSide = 32767;

SurfacePtr NewWhiteSurface(int width, int height) {
  if (width > kMaxSide || height > kMaxSide)
    throw Error(l10n::Format(_("A picture of %s x %s pixels is too large."),
                             {std::to_string(width), std::to_string(height)}));
  // Cairo reports a failed creation through the surface's status, not by a null pointer, so the
  // status is what has to be tested.
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw Error(l10n::Format(_("Not enough memory for a picture of %s x %s pixels."),
                             {std::to_string(width), std::to_string(height)}));
  // A fresh image surface is zeroed, which shows as black; the paint makes it white.
  const ContextPtr cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  return surface;
}

// Fills only the rectangle: a bare paint with SOURCE would wipe the rest. With `over`, what
// lies outside src leaves the destination as it was instead of clearing it.
void CopyRect(cairo_surface_t* dst, double dx, double dy, double w, double h, cairo_surface_t* src,
              double sx, double sy, double scaleX = 1, double scaleY = 1, bool over = false) {
  const ContextPtr context(cairo_create(dst));
  cairo_t* const cr = context.get();
  // The clip is set before the translation and scaling, so it stays in destination pixels. After
  // them, source point (sx, sy) lands on (dx, dy): with dx 10, sx 4 and scaleX 2, source column 7
  // starts at 10 + 2 * (7 - 4) = 16.
  cairo_rectangle(cr, dx, dy, w, h);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, scaleX, scaleY);
  cairo_set_source_surface(cr, src, -sx, -sy);
  // The filter belongs to the pattern that the line above installs, so it must be set after it.
  // Nearest takes whole source pixels, without blending neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, over ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
}

void FillRect(cairo_surface_t* dst, int x, int y, int w, int h, Color color) {
  const ContextPtr context(cairo_create(dst));
  cairo_t* const cr = context.get();
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                       ((color >> 16) & 0xFF) / 255.0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

}  // namespace

Bitmap::Bitmap(int width, int height) { SetSize(width, height); }

void DestroySurface(cairo_surface_t* surface) { cairo_surface_destroy(surface); }

Bitmap::~Bitmap() = default;

// The moved-from bitmap is left with size 0 x 0, so its bounds checks turn away every pixel read
// and write.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      originX_(std::exchange(other.originX_, 0)),
      originY_(std::exchange(other.originY_, 0)),
      format_(other.format_),
      surface_(std::move(other.surface_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    originX_ = std::exchange(other.originX_, 0);
    originY_ = std::exchange(other.originY_, 0);
    format_ = other.format_;
    surface_ = std::move(other.surface_);
  }
  return *this;
}

void Bitmap::SetWidth(int width) { SetSize(width, height_); }
void Bitmap::SetHeight(int height) { SetSize(width_, height); }

void Bitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The test of surface_ matters for size 0 x 0: a default bitmap already has that size but no
  // surface, and still gets one here.
  if (width == width_ && height == height_ && surface_) return;
  // Made before any member changes: if this throws, the bitmap keeps its old picture and size.
  SurfacePtr fresh = NewWhiteSurface(width, height);
  // Going from 100 x 50 to 80 x 60 copies 80 x 50 pixels from the top-left corner and leaves the
  // bottom 10 rows white.
  if (surface_)
    CopyRect(fresh.get(), 0, 0, std::min(width, width_), std::min(height, height_), surface_.get(),
             0, 0);
  surface_.reset(fresh.release());
  width_ = width;
  height_ = height;
}

Color Bitmap::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
  cairo_surface_flush(surface_.get());
  const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                             y * cairo_image_surface_get_stride(surface_.get());
  const std::uint32_t xrgb = reinterpret_cast<const std::uint32_t*>(row)[x];
  // Swaps the outer bytes: the word 0x112233 is returned as 0x332211.
  return ((xrgb >> 16) & 0xFF) | (xrgb & 0xFF00) | ((xrgb & 0xFF) << 16);
}

void Bitmap::SetPixel(int x, int y, Color color) {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cairo_surface_flush(surface_.get());
  unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                       y * cairo_image_surface_get_stride(surface_.get());
  reinterpret_cast<std::uint32_t*>(row)[x] =
      ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  cairo_surface_mark_dirty(surface_.get());
}

void Bitmap::Fill(Color color) {
  if (surface_) FillRect(surface_.get(), 0, 0, width_, height_, color);
}

Bitmap FromRgb(int width, int height, const std::uint8_t* rgb, std::size_t stride) {
  if (width < 0 || height < 0) throw Error(_("A picture cannot have a negative size."));
  const bool empty = width == 0 || height == 0;
  // The stride may exceed three bytes per pixel, for padded rows: a width of 10 needs at least 30.
  // The buffer's length is not passed, so the caller must guarantee that all `height` rows are
  // there.
  if (!empty && (!rgb || stride < static_cast<std::size_t>(width) * 3))
    throw Error(_("The picture's rows are shorter than its width."));
  Bitmap bitmap(width, height);
  if (empty) return bitmap;
  cairo_surface_t* surface = bitmap.Surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const auto surfaceStride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = rgb + static_cast<std::size_t>(y) * stride;
    auto* out =
        reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * surfaceStride);
    // Cairo's RGB24 is a native-endian 0x00RRGGBB word.
    for (int x = 0; x < width; ++x, in += 3)
      out[x] = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
  }
  cairo_surface_mark_dirty(surface);
  return bitmap;
}

void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
  if (!dst.Surface() || w <= 0 || h <= 0) return;
  // Only the part of the block that lies inside src carries picture; the rest is white.
  const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
  // With sx -2, w 10 and a source 5 wide, x0 is 0 and x1 is 5: five columns are copied to dx + 2,
  // and the two before and three after them stay white.
  const int x1 = std::min(sx + w, src.Width()), y1 = std::min(sy + h, src.Height());
  const bool covered = src.Surface() && x0 == sx && y0 == sy && x1 == sx + w && y1 == sy + h;
  // Skipped when the block lies wholly inside src, since the copy then overwrites every pixel of
  // it.
  if (!covered) FillRect(dst.Surface(), dx, dy, w, h, kWhite);
  if (!src.Surface() || x1 <= x0 || y1 <= y0) return;
  CopyRect(dst.Surface(), dx + (x0 - sx), dy + (y0 - sy), x1 - x0, y1 - y0, src.Surface(), x0, y0);
}

void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh) {
  if (!dst.Surface() || dw <= 0 || dh <= 0) return;
  if (sw == dw && sh == dh) return BitBlt(dst, dx, dy, dw, dh, src, sx, sy);
  FillRect(dst.Surface(), dx, dy, dw, dh, kWhite);
  // Also keeps the scale factors below from dividing by zero. A source rectangle of negative size
  // is not mirrored; the destination just stays white.
  if (!src.Surface() || sw <= 0 || sh <= 0) return;
  // The source is opaque, so painting it over the white keeps white only outside it.
  CopyRect(dst.Surface(), dx, dy, dw, dh, src.Surface(), sx, sy, double(dw) / sw, double(dh) / sh,
           true);
}

}  // namespace gfx
