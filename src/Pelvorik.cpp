// Program entry: the window for the fiscal code given as the first argument.
#include "Program.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  ui::InitToolkit();
  // The one place that reads the environment; everything else is handed these settings.
  return RunPelvorik(argc, argv, SettingsFromEnvironment());
}
