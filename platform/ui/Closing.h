// The end of a run: once the main window is closed, every wait in place, every message box and
// the main loop end, no further handler runs and nothing more is shown.
#pragma once

#include <functional>
#include <list>

namespace Gtk {
class Window;
}

namespace ui {

// One run of the program. From its start until its end no close is requested until SIGTERM,
// SIGINT, SIGHUP or closing a watched window asks for one.
class CloseScope {
 public:
  CloseScope();
  ~CloseScope();
  CloseScope(const CloseScope&) = delete;
  CloseScope& operator=(const CloseScope&) = delete;

  // Closing `window` closes the run, also while a modal message box holds the input (the
  // toolkit then drops the window's close request).
  void Watch(Gtk::Window& window);
};

// Asks the run to end; every later call does nothing.
void RequestClose();
// Whether the run is ending.
bool Closing();

// Calls `onClose` when the close is requested, for as long as it lives.
class CloseListener {
 public:
  explicit CloseListener(std::function<void()> onClose);
  ~CloseListener();
  CloseListener(const CloseListener&) = delete;
  CloseListener& operator=(const CloseListener&) = delete;

 private:
  std::list<std::function<void()>>::iterator entry_;
};

}  // namespace ui
