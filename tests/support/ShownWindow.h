// The program's window on a blank lookup page, for tests of how it looks before any lookup.
#pragma once

#include <functional>

class TMainForm;

namespace testing_support {

// Runs the program on a fixture site whose lookup page is blank; `look` runs once the window has
// been shown and has settled, then the window closes and the call returns.
void WithShownWindow(const std::function<void(TMainForm&)>& look);

}  // namespace testing_support
