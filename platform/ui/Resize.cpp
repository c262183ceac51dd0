#include "ui/Resize.h"

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

namespace ui {

void ResizeAndPaintSoon(Gtk::Window& window, int width, int height) {
  window.resize(width, height);
  if (!window.get_realized() || !window.get_visible()) return;
  // The window's wait for the server's confirmation, kept with the window: one wait serves
  // every resize before the confirmation.
  static const Glib::Quark key("pelvorik-paint-waiting");
  auto* waiting = static_cast<sigc::connection*>(window.get_data(key));
  if (!waiting) {
    waiting = new sigc::connection;
    window.set_data(key, waiting, [](void* data) { delete static_cast<sigc::connection*>(data); });
  }
  // Before the toolkit's own handler, which ends the signal; what that handler leaves to the
  // next frame is done at once after it, and the wait ends there.
  if (!waiting->connected())
    *waiting = window.signal_configure_event().connect(
        [&window, waiting](GdkEventConfigure*) {
          const auto paint = [&window, waiting] {
            waiting->disconnect();
            window.check_resize();
            if (auto gdkWindow = window.get_window()) gdkWindow->process_updates(true);
          };
          Glib::signal_idle().connect_once(sigc::track_obj(paint, window), Glib::PRIORITY_HIGH);
          return false;
        },
        false);
  window.check_resize();
}

}  // namespace ui
