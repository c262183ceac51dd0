// The frame a window asks of the window manager.
#pragma once

#include <gtkmm/window.h>

namespace ui {

// A fixed dialog frame: the window can be moved and closed, never minimised, maximised or
// resized, and its title bar offers just that.
void UseFixedDialogFrame(Gtk::Window& window);

}  // namespace ui
