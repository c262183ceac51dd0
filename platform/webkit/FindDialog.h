// The browser control's own find dialog: a small window that searches the page in the view.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

typedef struct _WebKitWebView WebKitWebView;

namespace webkit {

class FindDialog : public Gtk::Window {
 public:
  explicit FindDialog(WebKitWebView* view);
  ~FindDialog() override;

  // Shows the dialog above the browser's window, or brings it back to the front when open.
  void Present();

 private:
  enum class Direction { Forward, Backward };
  void Search(Direction direction);
  void OnTextChanged();
  void Close();
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_delete_event(GdkEventAny* event) override;
  static void OnFound(void* controller, unsigned matches, void* self);
  static void OnNotFound(void* controller, void* self);

  WebKitWebView* view_;
  Gtk::Box box_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Entry entry_;
  Gtk::Button next_{"Next"};
  Gtk::Button previous_{"Previous"};
};

}  // namespace webkit
