/*
 * Drives a web view's own find controller from a small window. Typing starts a search, Enter and
 * the buttons start one or move between matches, and the controller's signals come back to set or
 * clear the entry's "error" style. The controller holds the current search text, so the dialog
 * keeps no copy. Closing ends the search but only hides the window, which can then be presented
 * again.
 */
#include "webkit/FindDialog.h"

#include <gdk/gdkkeysyms.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace webkit {
namespace {

constexpr guint32 kOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

WebKitFindController* Controller(WebKitWebView* view) {
  return webkit_web_view_get_find_controller(view);
}

}  // namespace

FindDialog::FindDialog(WebKitWebView* view) : view_(view) {
  set_title("Find");
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  set_resizable(false);
  set_border_width(6);
  entry_.set_width_chars(24);
  box_.pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  box_.pack_start(next_, Gtk::PACK_SHRINK);
  box_.pack_start(previous_, Gtk::PACK_SHRINK);
  add(box_);
  show_all_children();
  entry_.signal_changed().connect([this] { OnTextChanged(); });
  entry_.signal_activate().connect([this] { Search(Direction::Forward); });
  next_.signal_clicked().connect([this] { Search(Direction::Forward); });
  previous_.signal_clicked().connect([this] { Search(Direction::Backward); });
  // These are plain GObject connections that do not follow the dialog's lifetime, so the
  // destructor has to remove them.
  g_signal_connect(Controller(view_), "found-text", G_CALLBACK(&FindDialog::OnFound), this);
  g_signal_connect(Controller(view_), "failed-to-find-text", G_CALLBACK(&FindDialog::OnNotFound),
                   this);
}

// Without this the controller would call into a destroyed dialog. It goes through view_, so the
// view must still exist at this point.
FindDialog::~FindDialog() { g_signal_handlers_disconnect_by_data(Controller(view_), this); }

void FindDialog::Present() {
  // Looked up each time: the browser may have been placed in a window since the last time.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  // For a widget in no window, GTK returns the topmost container, which need not be a window,
  // hence the checks before the cast.
  if (GTK_IS_WINDOW(top) && gtk_widget_is_toplevel(top))
    gtk_window_set_transient_for(gobj(), GTK_WINDOW(top));
  present();
  entry_.grab_focus();
}

void FindDialog::OnTextChanged() {
  const Glib::ustring text = entry_.get_text();
  // No search runs for an empty text, so no signal would come to clear an earlier failure's mark;
  // it is cleared here.
  if (text.empty()) {
    webkit_find_controller_search_finish(Controller(view_));
    entry_.get_style_context()->remove_class("error");
    return;
  }
  webkit_find_controller_search(Controller(view_), text.c_str(), kOptions, G_MAXUINT);
}

void FindDialog::Search(Direction direction) {
  const Glib::ustring text = entry_.get_text();
  if (text.empty()) return;
  WebKitFindController* controller = Controller(view_);
  // Null until a first search has been made, so it is tested before the comparison.
  const char* current = webkit_find_controller_get_search_text(controller);
  // A new text starts a new search; the same text moves on from the current match.
  if (!current || std::strcmp(current, text.c_str()) != 0) {
    const guint32 backwards = direction == Direction::Backward ? WEBKIT_FIND_OPTIONS_BACKWARDS : 0;
    webkit_find_controller_search(controller, text.c_str(), kOptions | backwards, G_MAXUINT);
  } else if (direction == Direction::Forward) {
    webkit_find_controller_search_next(controller);
  } else {
    webkit_find_controller_search_previous(controller);
  }
}

void FindDialog::Close() {
  webkit_find_controller_search_finish(Controller(view_));
  hide();
}

bool FindDialog::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    Close();
    return true;
  }
  return Gtk::Window::on_key_press_event(event);
}

// The window is kept for the next time the command opens it.
bool FindDialog::on_delete_event(GdkEventAny*) {
  // Returning true after this keeps GTK's default handling of the close request from running.
  Close();
  return true;
}

void FindDialog::OnFound(void*, unsigned, void* self) {
  static_cast<FindDialog*>(self)->entry_.get_style_context()->remove_class("error");
}

void FindDialog::OnNotFound(void*, void* self) {
  static_cast<FindDialog*>(self)->entry_.get_style_context()->add_class("error");
}

}  // namespace webkit
