#include "ui/Application.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <stdexcept>

#include "ui/MessageBox.h"

namespace ui {
namespace {
std::string& TitleText() {
  static std::string title;
  return title;
}
}  // namespace

void InitToolkit() {
  // No widget here draws with GL, yet the toolkit asks the display's GL at start, which loads
  // the software GL driver and its compiler (some 45 MB resident). The toolkit takes that
  // switch only from the environment, read once at start; a value the user has set stays, and
  // ours is taken back afterwards so that the engine's processes start with the user's
  // environment.
  constexpr const char* kToolkitGl = "GDK_GL";
  const bool userSet = g_getenv(kToolkitGl) != nullptr;
  if (!userSet) g_setenv(kToolkitGl, "disable", TRUE);
  gtk_init(nullptr, nullptr);
  if (!userSet) g_unsetenv(kToolkitGl);
  Gtk::Main::init_gtkmm_internals();
}

void SetTitle(const std::string& title) {
  // GLib takes the application name only once per process.
  if (TitleText().empty()) g_set_application_name(title.c_str());
  TitleText() = title;
}

const std::string& Title() { return TitleText(); }

void ShowException(std::exception_ptr error) {
  std::string message = "An unknown error occurred.";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  ShowMessage(message, Icon::Error);
}

}  // namespace ui
