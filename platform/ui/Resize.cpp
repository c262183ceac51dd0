#include "ui/Resize.h"

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

#include <memory>

namespace ui {

void ResizeAndPaintSoon(Gtk::Window& window, int width, int height) {
  window.resize(width, height);
  if (!window.get_realized() || !window.get_visible()) return;
  // One wait serves every resize before the confirmation.
  static const Glib::Quark waitingKey("pelvorik-paint-waiting");
  if (window.get_data(waitingKey)) return window.check_resize();
  static char waitingMark;
  window.set_data(waitingKey, &waitingMark);
  // One confirmation is awaited: the first ends the wait, after its signal is over. Before the
  // toolkit's own handler, which ends the signal; what that handler leaves to the next frame is
  // done at once after it.
  auto waiting = std::make_shared<sigc::connection>();
  *waiting = window.signal_configure_event().connect(
      [&window, waiting](GdkEventConfigure*) {
        const auto paint = [&window, waiting] {
          waiting->disconnect();
          window.remove_data(waitingKey);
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
