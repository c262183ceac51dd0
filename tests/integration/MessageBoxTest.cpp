// The message box as the user sees it: a real dialog, built and shown, answered from here.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/MessageBox.h"

namespace {

struct ShownDialog {
  bool found = false;
  std::string title, text;
  Gtk::MessageType type = Gtk::MESSAGE_OTHER;
  Gtk::Window* owner = nullptr;
  std::vector<std::string> icons;  // the icons it shows, each loaded from the theme
};

void ShownIcons(Gtk::Widget& widget, std::vector<std::string>& icons) {
  if (auto* image = dynamic_cast<Gtk::Image*>(&widget); image && image->get_visible()) {
    const Glib::ustring name = image->property_icon_name().get_value();
    if (!name.empty() && Gtk::IconTheme::get_default()->has_icon(name)) icons.push_back(name);
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children()) ShownIcons(*child, icons);
}

// Runs `show`, which blocks in the dialog's own loop; a poll from inside that loop reads the
// first dialog on screen and presses its OK.
ShownDialog ShowAndAnswer(const std::function<void()>& show) {
  ShownDialog seen;
  sigc::connection poll = Glib::signal_timeout().connect(
      [&] {
        for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
          auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
          if (!dialog || !dialog->get_visible()) continue;
          seen.found = true;
          seen.title = dialog->get_title();
          if (auto* message = dynamic_cast<Gtk::MessageDialog*>(dialog)) {
            seen.text = message->property_text().get_value();
            seen.type = message->property_message_type().get_value();
          }
          seen.owner = dialog->get_transient_for();
          ShownIcons(*dialog, seen.icons);
          dialog->response(Gtk::RESPONSE_OK);
          return false;
        }
        return true;
      },
      20);
  show();
  poll.disconnect();
  return seen;
}

TEST(MessageBox, TheRealDialogCarriesTheApplicationTitle) {
  ASSERT_EQ(ui::Title(), "Tarvendo");
  struct Case {
    const char* name;
    std::function<void()> show;
    std::string text;
    Gtk::MessageType type;
    std::vector<std::string> icons;
  };
  const Case cases[] = {
      {"a message",
       [] { ui::ShowMessage("Line one.\rLine two."); },
       "Line one.\rLine two.",
       Gtk::MESSAGE_OTHER,
       {}},
      // The toolkit's error icon tells an error from the help.
      {"an error escaping a handler",
       [] { ui::ShowException(std::make_exception_ptr(std::runtime_error("It failed."))); },
       "It failed.",
       Gtk::MESSAGE_ERROR,
       {"dialog-error"}},
  };
  // Both stand over the program's window, also before it was first shown.
  Gtk::Window owner;
  ui::SetMessageOwner(&owner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShownDialog seen = ShowAndAnswer(c.show);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "Tarvendo");
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.type, c.type);
    EXPECT_EQ(seen.owner, &owner);
    EXPECT_EQ(seen.icons, c.icons);
  }
  ui::SetMessageOwner(nullptr);
}

}  // namespace
