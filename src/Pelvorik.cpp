// Program entry: the window for the fiscal code given on the command line.
#include <cstdio>
#include <utility>

#include "CodeList.h"
#include "CommandLine.h"
#include "Program.h"
#include "Version.h"
#include "l10n/Translate.h"
#include "os/ProgramPath.h"
#include "ui/Application.h"
#include "webkit/WebBrowser.h"

int main(int argc, char** argv) {
  l10n::Init(os::BesideProgram(PELVORIK_DATA_FROM_BIN "/locale"));
  // Options are answered before the toolkit starts, so they work without a display.
  const cli::Outcome outcome = cli::ReadCommandLine(argc, argv);
  if (!outcome.run) {
    std::fputs(outcome.out.c_str(), stdout);
    std::fputs(outcome.err.c_str(), stderr);
    return outcome.status;
  }
  RunRequest request;
  request.fiscalCode = outcome.fiscalCode;
  request.json = outcome.json;
  request.saveDir = outcome.saveDir;
  // A list is read whole, and refused, before any window opens.
  if (outcome.codesFile) {
    CodeListRead list = ReadCodeList(*outcome.codesFile);
    if (!list.error.empty()) {
      std::fputs(list.error.c_str(), stderr);
      return 2;
    }
    request.codes = std::move(list.codes);
  }
  webkit::RunScriptsWithoutJit();
  ui::SetApplicationId(PELVORIK_APP_ID);
  ui::InitToolkit();
  ui::SetDefaultIcon(PELVORIK_APP_ID, os::BesideProgram(PELVORIK_DATA_FROM_BIN "/icons"));
  // The one place that reads the environment; everything else is handed these settings.
  return RunPelvorik(request, SettingsFromEnvironment());
}
