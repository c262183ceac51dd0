/*
 * Waits in tests by pumping the main loop in slices.
 */
#include "Wait.h"

#include <chrono>

#include "ui/MessagePump.h"

namespace testing_support {

bool WaitFor(const std::function<bool()>& condition, int limitMs) {
  for (int waited = 0; waited <= limitMs; waited += 20) {
    if (condition()) return true;
    PumpFor(20);
  }
  // The last slice may have made it true.
  return condition();
}

void PumpFor(int ms) {
  ui::PumpUntil([] { return false; }, std::chrono::milliseconds(ms));
}

}  // namespace testing_support
