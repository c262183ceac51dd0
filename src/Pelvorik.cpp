// Program entry: the window for the fiscal code given on the command line.
#include <cstdio>

#include "CommandLine.h"
#include "Program.h"
#include "Version.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  // Options are answered before the toolkit starts, so they work without a display.
  const cli::Outcome outcome = cli::ReadCommandLine(argc, argv);
  if (!outcome.run) {
    std::fputs(outcome.out.c_str(), stdout);
    std::fputs(outcome.err.c_str(), stderr);
    return outcome.status;
  }
  ui::SetApplicationId(PELVORIK_APP_ID);
  ui::InitToolkit();
  // The one place that reads the environment; everything else is handed these settings.
  return RunPelvorik({outcome.fiscalCode, outcome.json}, SettingsFromEnvironment());
}
