// Run by the window-fit tests where no outside view of the window exists (Wayland): the
// program's whole run for the fiscal code in argv[1], reporting on stdout, one "name value" a
// line, the sizes it took once the result is shown, then closing its window.
#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Main.h"
#include "Program.h"

int main(int argc, char** argv) {
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  return RunPelvorik(argc, argv, SettingsFromEnvironment(), [](TMainForm& form) {
    // The toolkit lays the grown window out over a few frames: report the sizes once two
    // readings in a row agree and the box has been given its place.
    auto previous = std::make_shared<std::string>();
    Glib::signal_timeout().connect(
        [&form, previous] {
          if (!form.Image2.get_visible() || !form.NewButton.get_sensitive()) return true;
          if (!form.Image2.get_mapped()) return true;
          GdkWindow* window = form.get_window()->gobj();
          GdkRectangle area;
          gdk_monitor_get_workarea(
              gdk_display_get_monitor_at_window(gdk_window_get_display(window), window), &area);
          char text[256];
          std::snprintf(text, sizeof text,
                        "workarea %d %d\nwindow %d %d\nclient %d %d\nbox %d %d\n", area.width,
                        area.height, gdk_window_get_width(window), gdk_window_get_height(window),
                        form.ClientWidth(), form.ClientHeight(), form.Image2.get_allocated_width(),
                        form.Image2.get_allocated_height());
          if (*previous != text) {
            *previous = text;
            return true;
          }
          std::printf("%sdone\n", text);
          std::fflush(stdout);
          form.hide();
          return false;
        },
        200);
  });
}
