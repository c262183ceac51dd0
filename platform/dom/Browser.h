// The browser control as the program's routines see it, so they can run on a fake in tests.
#pragma once

#include <memory>
#include <string>

#include "dom/Object.h"

namespace dom {

// The ready states a browser reports, from nothing loaded to the complete document.
constexpr int kUninitialized = 0;
constexpr int kLoading = 1;
constexpr int kInteractive = 3;
constexpr int kComplete = 4;

// What the waits for a page ask of the state: taken as an unsigned number, at least interactive;
// or exactly complete.
constexpr bool IsInteractive(int state) { return static_cast<unsigned>(state) >= kInteractive; }
constexpr bool IsComplete(int state) { return state == kComplete; }

// Held for as long as the browser's window is kept from repainting.
class UpdateHold {
 public:
  virtual ~UpdateHold() = default;
};

class Browser {
 public:
  virtual ~Browser() = default;
  // Returns at once; ReadyState stays below kInteractive until the new document commits.
  virtual void Navigate(const std::u16string& url) = 0;
  // kUninitialized to kComplete.
  virtual int ReadyState() const = 0;
  // The current document, or empty when there is none.
  virtual ObjectPtr Document() = 0;
  // Hold updates while scrolling: the control's window does not repaint until the hold goes.
  // Empty when no hold could be had (another holder has one, or there is no window); a hold
  // that is had is given back however its holder ends.
  virtual std::unique_ptr<UpdateHold> HoldUpdates() = 0;
};

}  // namespace dom
