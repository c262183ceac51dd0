#include "ui/MessageBox.h"

#include <glibmm/markup.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include <utility>

#include "ui/Application.h"
#include "ui/Closing.h"

namespace ui {
namespace {
std::function<void(const MessageRecord&)>& Hook() {
  static std::function<void(const MessageRecord&)> hook;
  return hook;
}

Gtk::Window*& Owner() {
  static Gtk::Window* owner = nullptr;
  return owner;
}

// The dialog of the toolkit's own version sets no picture of its own (that was deprecated), so
// the error icon goes beside the text where that picture stood.
void AddErrorIcon(Gtk::MessageDialog& dialog) {
  auto* row = dynamic_cast<Gtk::Box*>(dialog.get_message_area()->get_parent());
  if (!row) return;
  auto* icon = Gtk::manage(new Gtk::Image());
  icon->set_from_icon_name("dialog-error", Gtk::ICON_SIZE_DIALOG);
  icon->set_valign(Gtk::ALIGN_START);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->reorder_child(*icon, 0);
  icon->show();
}

// Wider than any line the program writes; only a longer one breaks, as a classic message
// box breaks lines that would leave the screen.
constexpr int kLineChars = 120;

// The status of the error that ShowError is showing, for the signal.
int errorStatus = 0;
}  // namespace

sigc::signal<void(const std::string&, int)>& SignalErrorShown() {
  static sigc::signal<void(const std::string&, int)> shown;
  return shown;
}

void ShowError(const std::string& text, int status) {
  if (Closing()) return;
  errorStatus = status;
  ShowMessage(text, Icon::Error);
}

void SetMessageOwner(Gtk::Window* owner) { Owner() = owner; }

void SetMessageHook(std::function<void(const MessageRecord&)> hook) { Hook() = std::move(hook); }

void ShowMessage(const std::string& text, Icon icon) {
  // Nothing is shown after the window was closed, and a box still open goes with it.
  if (Closing()) return;
  if (icon == Icon::Error) SignalErrorShown().emit(text, std::exchange(errorStatus, 0));
  if (Hook()) return Hook()({Title(), text, icon});
  // As markup (escaped, so the text stays literal) the dialog sets no bold weight of its own:
  // the message is plain text, as a classic message box shows it.
  Gtk::MessageDialog dialog(Glib::Markup::escape_text(text), true,
                            icon == Icon::Error ? Gtk::MESSAGE_ERROR : Gtk::MESSAGE_OTHER,
                            Gtk::BUTTONS_OK, true);
  for (Gtk::Widget* child : dialog.get_message_area()->get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) label->set_max_width_chars(kLineChars);
  if (icon == Icon::Error) AddErrorIcon(dialog);
  dialog.set_title(Title());
  if (Gtk::Window* owner = Owner()) {
    // The desktop learns of the owner only from a window that exists on the display, also
    // when the box comes up before the owner was first shown.
    gtk_widget_realize(GTK_WIDGET(owner->gobj()));
    dialog.set_transient_for(*owner);
  }
  dialog.set_position(Gtk::WIN_POS_CENTER);
  const CloseListener closed([&dialog] { dialog.response(Gtk::RESPONSE_CLOSE); });
  dialog.run();
}

}  // namespace ui
