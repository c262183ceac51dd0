#include "ui/WorkArea.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

namespace ui {
namespace {

bool MayPlaceWindows(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
  return GDK_IS_X11_DISPLAY(display);
#else
  (void)display;
  return false;
#endif
}

}  // namespace

int FitClientHeight(Gtk::Window& window, int wanted, std::optional<Position>* movedFrom) {
  GdkWindow* gdkWindow = window.get_window() ? window.get_window()->gobj() : nullptr;
  if (!gdkWindow) return wanted;
  GdkDisplay* display = gdk_window_get_display(gdkWindow);
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdkWindow);
  if (!monitor) return wanted;
  GdkRectangle area, frame;
  gdk_monitor_get_workarea(monitor, &area);
  gdk_window_get_frame_extents(gdkWindow, &frame);
  int clientX = 0, clientY = 0;
  gdk_window_get_origin(gdkWindow, &clientX, &clientY);
  // The decorations' share of the outer height: a window manager's frame outside the window,
  // and a title bar (and shadow) that the toolkit draws inside it around the client area.
  const int windowHeight = gdk_window_get_height(gdkWindow);
  int inside = 0, insideBelow = 0;
  if (const Gtk::Widget* child = window.get_child()) {
    inside = child->get_allocation().get_y();
    insideBelow = windowHeight - inside - child->get_allocation().get_height();
  }
  const int above = std::max(0, clientY - frame.y + inside);
  const int below = std::max(0, frame.y + frame.height - clientY - windowHeight + insideBelow);
  const int bottom = area.y + area.height;
  int top = frame.y;
  if (MayPlaceWindows(display)) {
    // Left as far as the window juts out on the right, up as far as the grown window needs.
    const int left = std::max(area.x, std::min(frame.x, area.x + area.width - frame.width));
    const int raised = std::max(area.y, std::min(top, bottom - (above + wanted + below)));
    if (left != frame.x || raised != top) {
      if (movedFrom) *movedFrom = Position{frame.x, frame.y};
      window.move(left, raised);
    }
    top = raised;
  }
  // Where the position is the compositor's, the window can at best start at the area's top.
  top = std::max(top, area.y);
  return std::clamp(bottom - top - above - below, 0, wanted);
}

}  // namespace ui
