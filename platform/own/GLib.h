// Owners for what GLib hands out: a reference to a GObject, and GLib's boxed values and strings.
#pragma once

#include <glib-object.h>

#include <utility>

#include "own/Handle.h"

namespace own {

// Move-only owner of one reference to a GObject (a web view, a JavaScript value, a window).
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a reference the caller owns (a "transfer full" answer).
  explicit GObjectPtr(T* raw) : raw_(raw) {}
  // Takes a reference of its own to an object somebody else keeps ("transfer none").
  static GObjectPtr Ref(T* borrowed) {
    if (borrowed) g_object_ref(borrowed);
    return GObjectPtr(borrowed);
  }
  ~GObjectPtr() { reset(); }
  GObjectPtr(GObjectPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& other) noexcept {
    if (this != &other) reset(std::exchange(other.raw_, nullptr));
    return *this;
  }
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;

  T* get() const { return raw_; }
  T* release() { return std::exchange(raw_, nullptr); }
  void reset(T* raw = nullptr) {
    if (T* old = std::exchange(raw_, raw)) g_object_unref(old);
  }
  explicit operator bool() const { return raw_ != nullptr; }

 private:
  T* raw_ = nullptr;
};

// A string GLib allocated.
using GCharPtr = Handle<char, g_free>;
// An error a GLib call reported through its GError** argument: pass `error.out()`.
using GErrorPtr = Handle<GError, g_error_free>;
using GBytesPtr = Handle<GBytes, g_bytes_unref>;
using GHashTablePtr = Handle<GHashTable, g_hash_table_unref>;

}  // namespace own
