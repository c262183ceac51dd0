#include "ui/Application.h"

#include <glib.h>

#include <stdexcept>

#include "ui/MessageBox.h"

namespace ui {
namespace {
std::string& TitleText() {
  static std::string title;
  return title;
}
}  // namespace

void SetTitle(const std::string& title) {
  TitleText() = title;
  g_set_application_name(title.c_str());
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
