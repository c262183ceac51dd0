// Program entry: the window for the fiscal code given as the first argument.
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdio>

#include "CommandLine.h"
#include "Program.h"
#include "Version.h"

int main(int argc, char** argv) {
  // Options are answered before the toolkit starts, so they work without a display.
  const cli::Outcome outcome = cli::ReadCommandLine(argc, argv);
  if (!outcome.run) {
    std::fputs(outcome.out.c_str(), stdout);
    std::fputs(outcome.err.c_str(), stderr);
    return outcome.status;
  }
  // The desktop entry's name: Wayland compositors and X11 window lists match the window by it.
  g_set_prgname(PELVORIK_APP_ID);
  // GTK's own option parsing stays out: the first argument is the fiscal code, whatever it is.
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  // The one place that reads the environment; everything else is handed these settings.
  return RunPelvorik(argc, argv, SettingsFromEnvironment());
}
