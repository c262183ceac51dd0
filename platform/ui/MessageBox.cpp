#include "ui/MessageBox.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include "ui/Application.h"
#include "ui/Closing.h"

namespace ui {
namespace {
std::function<void(const MessageRecord&)>& Hook() {
  static std::function<void(const MessageRecord&)> hook;
  return hook;
}

// Wider than any line the program writes; only a longer one breaks, as a classic message
// box breaks lines that would leave the screen.
constexpr int kLineChars = 120;
}  // namespace

sigc::signal<void(const std::string&)>& SignalErrorShown() {
  static sigc::signal<void(const std::string&)> shown;
  return shown;
}

void SetMessageHook(std::function<void(const MessageRecord&)> hook) { Hook() = std::move(hook); }

void ShowMessage(const std::string& text, Icon icon) {
  // Nothing is shown after the window was closed, and a box still open goes with it.
  if (Closing()) return;
  if (icon == Icon::Error) SignalErrorShown().emit(text);
  if (Hook()) return Hook()({Title(), text, icon});
  // As markup (escaped, so the text stays literal) the dialog sets no bold weight of its own:
  // the message is plain text, as a classic message box shows it.
  Gtk::MessageDialog dialog(Glib::Markup::escape_text(text), true,
                            icon == Icon::Error ? Gtk::MESSAGE_ERROR : Gtk::MESSAGE_OTHER,
                            Gtk::BUTTONS_OK, true);
  for (Gtk::Widget* child : dialog.get_message_area()->get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) label->set_max_width_chars(kLineChars);
  dialog.set_title(Title());
  dialog.set_position(Gtk::WIN_POS_CENTER);
  const CloseListener closed([&dialog] { dialog.response(Gtk::RESPONSE_CLOSE); });
  dialog.run();
}

}  // namespace ui
