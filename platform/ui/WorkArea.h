// Fitting a window into its monitor's work area: the screen less the desktop's panels and docks.
#pragma once

#include <gtkmm/window.h>

#include <optional>

namespace ui {

// The client height, at most `wanted`, with which the window lies wholly inside its monitor's
// work area. Where the program may place its windows (X11) the window is first moved up, never
// above the work area's top, so that it shrinks only when even that leaves too little room; it
// is also moved left when it juts out on the right. When it is moved, `movedFrom` (if given)
// receives where its frame stood before, as `Gtk::Window::move` takes it.
struct Position {
  int x, y;
};
int FitClientHeight(Gtk::Window& window, int wanted, std::optional<Position>* movedFrom = nullptr);

}  // namespace ui
