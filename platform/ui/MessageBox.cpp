#include "ui/MessageBox.h"

#include <gtkmm/messagedialog.h>

#include "ui/Application.h"
#include "ui/Closing.h"

namespace ui {
namespace {
std::function<void(const MessageRecord&)>& Hook() {
  static std::function<void(const MessageRecord&)> hook;
  return hook;
}
}  // namespace

void SetMessageHook(std::function<void(const MessageRecord&)> hook) { Hook() = std::move(hook); }

void ShowMessage(const std::string& text, Icon icon) {
  // Nothing is shown after the window was closed, and a box still open goes with it.
  if (Closing()) return;
  if (Hook()) return Hook()({Title(), text, icon});
  Gtk::MessageDialog dialog(text, false,
                            icon == Icon::Error ? Gtk::MESSAGE_ERROR : Gtk::MESSAGE_OTHER,
                            Gtk::BUTTONS_OK, true);
  dialog.set_title(Title());
  dialog.set_position(Gtk::WIN_POS_CENTER);
  const CloseListener closed([&dialog] { dialog.response(Gtk::RESPONSE_CLOSE); });
  dialog.run();
}

}  // namespace ui
