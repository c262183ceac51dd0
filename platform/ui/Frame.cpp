#include "ui/Frame.h"

#include <gdkmm/window.h>

namespace ui {

void UseFixedDialogFrame(Gtk::Window& window) {
  window.set_resizable(false);
  // The hints go with the window's first mapping, so they are set as soon as it exists.
  const auto ask = [&window] {
    Glib::RefPtr<Gdk::Window> gdkWindow = window.get_window();
    if (!gdkWindow) return;
    gdkWindow->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_CLOSE);
    gdkWindow->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
  };
  window.signal_realize().connect(ask);
  if (window.get_realized()) ask();
}

}  // namespace ui
