// A window's new size, painted as soon as the display server has applied it.
#pragma once

#include <gtkmm/window.h>

namespace ui {

// Resizes the window. The request goes to the display server at once, not at the toolkit's
// next frame, and the window is laid out and painted at its new size as soon as the server
// confirms it: left to the frame clock, that paint waited for the frame after the one that
// asked, up to 17 ms after the size had come.
void ResizeAndPaintSoon(Gtk::Window& window, int width, int height);

}  // namespace ui
