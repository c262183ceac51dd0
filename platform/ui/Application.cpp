#include "ui/Application.h"

#include <gdkmm/pixbuf.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <deque>
#include <stdexcept>
#include <vector>

#include "l10n/Translate.h"
#include "own/GLib.h"
#include "ui/MessageBox.h"

namespace ui {
namespace {
std::string& TitleText() {
  static std::string title;
  return title;
}

// The faults reported lately; a fault's errors are over long before 64 newer faults came.
std::deque<std::uint64_t>& ReportedFaults() {
  static std::deque<std::uint64_t> reported;
  return reported;
}

// True the first time a fault is seen.
bool FirstReport(std::uint64_t fault) {
  auto& reported = ReportedFaults();
  for (std::uint64_t known : reported)
    if (known == fault) return false;
  reported.push_back(fault);
  if (reported.size() > 64) reported.pop_front();
  return true;
}

// The theme's transitions draw the window again at every frame for a fifth of a second after
// each change of a control's state, a button made sensitive or the pointer over it. A lookup
// makes several such changes, and their frames took about a fifth of the program's processor
// time. The states themselves look as the theme draws them; a user's own style sheet, which
// ranks above the program's, may still ask for transitions.
void DrawStateChangesOnce() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return;
  const own::GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
  gtk_css_provider_load_from_data(css.get(), "* { transition: none; }", -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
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
  DrawStateChangesOnce();
}

void SetApplicationId(const std::string& id) { g_set_prgname(id.c_str()); }

void SetDefaultIcon(const std::string& name, const std::string& themesBeside) {
  // The program's own pictures, read where its icons lie in the theme's layout. Asking the
  // icon theme for the name instead loads the whole theme, which cost the start some 20 ms of
  // processor time before the window could show.
  const std::string hicolor = themesBeside + "/hicolor";
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> pictures;
  if (GDir* sizes = g_dir_open(hicolor.c_str(), 0, nullptr)) {
    while (const char* size = g_dir_read_name(sizes)) {
      const std::string file = hicolor + "/" + size + "/apps/" + name + ".png";
      if (!g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR)) continue;
      try {
        pictures.push_back(Gdk::Pixbuf::create_from_file(file));
      } catch (const Glib::Error&) {
        // A picture that does not load is left out; the others serve.
      }
    }
    g_dir_close(sizes);
  }
  if (!pictures.empty()) return Gtk::Window::set_default_icon_list(pictures);
  // Icons installed elsewhere: the theme's of that name.
  const Glib::RefPtr<Gtk::IconTheme> theme = Gtk::IconTheme::get_default();
  if (!theme->has_icon(name) && !themesBeside.empty()) theme->append_search_path(themesBeside);
  Gtk::Window::set_default_icon_name(name);
}

void SetTitle(const std::string& title) {
  // GLib takes the application name only once per process.
  if (TitleText().empty()) g_set_application_name(title.c_str());
  TitleText() = title;
}

const std::string& Title() { return TitleText(); }

void ShowException(std::exception_ptr error) {
  std::string message = _("An unknown error occurred.");
  int status = 0;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (const auto* tag = dynamic_cast<const FaultTag*>(&e); tag && !FirstReport(tag->Fault()))
      return;
    if (const auto* tag = dynamic_cast<const StatusTag*>(&e)) status = tag->Status();
    message = e.what();
  } catch (...) {
  }
  ShowError(message, status);
}

std::uint64_t NewFault() {
  static std::uint64_t last = 0;
  return ++last;
}

void ReportFault(std::uint64_t fault, const std::string& message, int status) {
  if (FirstReport(fault)) ShowError(message, status);
}

}  // namespace ui
