// A raster picture with a drawing surface: what snapshots, cuts and picture boxes are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "own/Handle.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// An owned cairo surface; the deleter lives with the code that links cairo.
void DestroySurface(cairo_surface_t* surface);
using SurfacePtr = own::Handle<cairo_surface_t, DestroySurface>;

// A colour with red in the low byte, green in the next and blue in the third.
using Color = std::uint32_t;
constexpr Color kWhite = 0xFFFFFF;

// Device is the screen's format; Bit32 is the explicit 32-bit format. Both keep the picture.
enum class PixelFormat { Device, Bit32 };

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizing keeps the picture where old and new sizes overlap; new area is white.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  PixelFormat Format() const { return format_; }
  void SetFormat(PixelFormat format) { format_ = format; }

  // The point of a larger picture that pixel (0, 0) shows, for a bitmap that holds only part of
  // it (a snapshot of a page too large to hold whole); (0, 0) otherwise. Pixel access and the
  // block copies below work in the bitmap's own pixels; a cut that names points of the larger
  // picture subtracts the origin.
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }

  // Outside the picture, reads give white and writes are dropped.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void Fill(Color color);

  // Null for an empty bitmap; the bitmap keeps ownership.
  cairo_surface_t* Surface() const { return surface_.get(); }

 private:
  int width_ = 0;
  int height_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  PixelFormat format_ = PixelFormat::Device;
  SurfacePtr surface_;
};

// A bitmap of 8-bit R, G, B pixels, rows top first and `stride` bytes apart (a decoded picture).
// Rows go straight into the surface: several times faster than SetPixel, which flushes and
// marks the surface for every pixel.
Bitmap FromRgb(int width, int height, const std::uint8_t* rgb, std::size_t stride);

// Copies a w x h block from (sx, sy) of src to (dx, dy) of dst. Where the block reaches outside
// src the copy is white; whatever falls outside dst is dropped.
void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy);

// Scales the source rectangle onto the destination rectangle. Where the source rectangle
// reaches outside src the copy is white; whatever falls outside dst is dropped.
void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh);

}  // namespace gfx
