// Move-only owners for the GLib and WebKit references this layer holds.
#pragma once

#include <glib-object.h>

#include <utility>

namespace webkit {

// Takes over a reference the caller already holds, without adding one, and passes it to Free when
// replaced or destroyed. Null is never passed to Free.
template <class T, void (*Free)(T*)>
class GPtr {
 public:
  GPtr() = default;
  explicit GPtr(T* raw) : raw_(raw) {}
  ~GPtr() { reset(); }
  GPtr(GPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  GPtr& operator=(GPtr&& other) noexcept {
    if (this != &other) {
      reset();
      raw_ = std::exchange(other.raw_, nullptr);
    }
    return *this;
  }
  GPtr(const GPtr&) = delete;
  GPtr& operator=(const GPtr&) = delete;

  T* get() const { return raw_; }
  // Gives the reference up without freeing it; the caller must free it from here on.
  T* release() { return std::exchange(raw_, nullptr); }
  void reset(T* raw = nullptr) {
    // The old reference goes first, so raw must not be the pointer already held.
    if (raw_) Free(raw_);
    raw_ = raw;
  }
  explicit operator bool() const { return raw_ != nullptr; }

 private:
  T* raw_ = nullptr;
};

template <class T>
void UnrefObject(T* object) {
  g_object_unref(object);
}

template <class T>
using GObjectPtr = GPtr<T, UnrefObject<T>>;

}  // namespace webkit
