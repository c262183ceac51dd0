// Waiting in tests on the main loop: the toolkit's and the engine's events go on meanwhile.
#pragma once

#include <functional>

namespace testing_support {

// Pumps the loop until `condition` holds, looking every 20 ms, so that it may also watch what
// happens outside the process (another program's window); false when `limitMs` ran out first.
bool WaitFor(const std::function<bool()>& condition, int limitMs);

// Pumps the loop for about `ms` milliseconds.
void PumpFor(int ms);

}  // namespace testing_support
