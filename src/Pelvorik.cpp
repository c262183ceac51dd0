// Program entry: the window for the fiscal code given as the first argument.
#include <gtk/gtk.h>
#include <glibmm/main.h>
#include <gtkmm/main.h>

#include "Main.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
  // GTK's own option parsing stays out: the first argument is the fiscal code, whatever it is.
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  TMainForm MainForm;
  if (argc > 1) MainForm.FInitialCIF = argv[1];
  auto loop = Glib::MainLoop::create();
  MainForm.signal_hide().connect([&] { loop->quit(); });
  MainForm.show();
  loop->run();
  return 0;
}
