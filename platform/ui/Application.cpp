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
  gtk_init(nullptr, nullptr);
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
