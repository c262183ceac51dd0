// The owner of a cairo drawing context, for the code that draws with cairo itself (surfaces:
// gfx::SurfacePtr in Bitmap.h).
#pragma once

#include <cairo.h>

#include "gfx/Bitmap.h"
#include "own/Handle.h"

namespace gfx {

using ContextPtr = own::Handle<cairo_t, cairo_destroy>;

}  // namespace gfx
