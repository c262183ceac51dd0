// Owners for what GLib hands out: a reference to a GObject, and GLib's boxed values and strings.
#pragma once

#include <glib-object.h>

#include "own/Handle.h"

namespace own {

template <class T>
void UnrefObject(T* object) {
  g_object_unref(object);
}

// Move-only owner of one reference to a GObject (a web view, a JavaScript value, a window).
// The constructor takes over a reference the caller owns (a "transfer full" answer).
template <class T>
class GObjectPtr : public Handle<T, UnrefObject<T>> {
 public:
  using Handle<T, UnrefObject<T>>::Handle;
  // Takes a reference of its own to an object somebody else keeps ("transfer none").
  static GObjectPtr Ref(T* borrowed) {
    if (borrowed) g_object_ref(borrowed);
    return GObjectPtr(borrowed);
  }
};

// A string GLib allocated.
using GCharPtr = Handle<char, g_free>;
// An error a GLib call reported through its GError** argument: pass `error.out()`.
using GErrorPtr = Handle<GError, g_error_free>;
using GBytesPtr = Handle<GBytes, g_bytes_unref>;
using GHashTablePtr = Handle<GHashTable, g_hash_table_unref>;
// A GVariant reference; a new, floating one goes in through g_variant_ref_sink.
using GVariantPtr = Handle<GVariant, g_variant_unref>;

}  // namespace own
