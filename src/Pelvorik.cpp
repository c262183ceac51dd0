// Program entry: the window for the fiscal code given as the first argument.
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include "Program.h"

int main(int argc, char** argv) {
  // GTK's own option parsing stays out: the first argument is the fiscal code, whatever it is.
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  // The one place that reads the environment; everything else is handed these settings.
  return RunPelvorik(argc, argv, SettingsFromEnvironment());
}
