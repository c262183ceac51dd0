// The program's run from start-up to the closed window, apart from toolkit initialisation.
#pragma once

#include <functional>

#include "Settings.h"

class TMainForm;

// Creates the window for the fiscal code in argv[1] with `settings`, shows it and runs until it
// is closed; returns the exit status. `created` sees the window before it is shown (tests use it).
int RunPelvorik(int argc, char** argv, const Settings& settings,
                const std::function<void(TMainForm&)>& created = {});
