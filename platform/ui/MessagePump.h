// Waiting in place: dispatching the GUI thread's pending events until something is true.
#pragma once

#include <chrono>
#include <functional>

namespace ui {

// Dispatches every event that is pending now, without blocking.
void ProcessMessages();

// Dispatches events (at least one pass) until `done` holds; false when `limit` ran out first
// or the window was closed (see Closing()).
// Sleeps in the loop between events instead of spinning.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace ui
