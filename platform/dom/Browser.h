// The browser control as the program's routines see it, so they can run on a fake in tests.
#pragma once

#include <memory>
#include <string>

#include "dom/Object.h"

namespace dom {

// Held for as long as the browser's window is kept from repainting.
class UpdateHold {
 public:
  virtual ~UpdateHold() = default;
};

class Browser {
 public:
  virtual ~Browser() = default;
  // Returns at once; ReadyState stays below 3 until the new document commits.
  virtual void Navigate(const std::u16string& url) = 0;
  // 0 (uninitialised) to 4 (complete).
  virtual int ReadyState() const = 0;
  // The current document, or empty when there is none.
  virtual ObjectPtr Document() = 0;
  // Hold updates while scrolling: the control's window does not repaint until the hold goes.
  // Empty when no hold could be had (another holder has one, or there is no window); a hold
  // that is had is given back however its holder ends.
  virtual std::unique_ptr<UpdateHold> HoldUpdates() = 0;
};

}  // namespace dom
