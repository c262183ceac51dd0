// The program's run from start-up to the closed window, apart from toolkit initialisation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CodeList.h"
#include "Settings.h"

class TMainForm;

// What the command line asks of a run.
struct RunRequest {
  std::optional<std::string> fiscalCode;
  // Each outcome of a submission as a line of JSON on standard output.
  bool json = false;
  // The folder each result is saved in as a PDF record; empty: none.
  std::string saveDir;
  // A list to walk (--codes) instead of the one code.
  std::optional<std::vector<ListedCode>> codes;
};

// Creates the window for `request` with `settings`, shows it and runs until it is closed;
// returns the exit status. `created` sees the window before it is shown (tests use it).
int RunPelvorik(const RunRequest& request, const Settings& settings,
                const std::function<void(TMainForm&)>& created = {});

// The same for the fiscal code in argv[1], without --json.
int RunPelvorik(int argc, char** argv, const Settings& settings,
                const std::function<void(TMainForm&)>& created = {});
