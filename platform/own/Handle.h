// Move-only owner of one C handle, freed by `Free` exactly once however its holder ends.
#pragma once

#include <utility>

namespace own {

template <class T, auto Free>
class Handle {
 public:
  Handle() = default;
  // Takes over `raw`, which may be null.
  explicit Handle(T* raw) : raw_(raw) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.raw_, nullptr));
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  T* get() const { return raw_; }
  T* operator->() const { return raw_; }
  T* release() { return std::exchange(raw_, nullptr); }
  void reset(T* raw = nullptr) {
    if (T* old = std::exchange(raw_, raw)) Free(old);
  }
  // For C functions that hand out a new handle through a pointer argument; frees the old one.
  T** out() {
    reset();
    return &raw_;
  }
  explicit operator bool() const { return raw_ != nullptr; }

 private:
  T* raw_ = nullptr;
};

}  // namespace own
