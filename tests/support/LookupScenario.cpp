#include "LookupScenario.h"

#include <glibmm/main.h>

#include "BrowserHarness.h"
#include "Program.h"
#include "ui/Dispatch.h"

namespace lookup_testing {

Settings SiteSettings(const std::string& site) {
  Settings settings;
  settings.site = site;
  return settings;
}

void RunScenario(const Settings& settings, const std::vector<std::string>& args,
                 const std::function<void(TMainForm&)>& body) {
  std::vector<std::string> storage{"pelvorik"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  sigc::connection start;
  RunPelvorik(static_cast<int>(argv.size()), argv.data(), settings, [&](TMainForm& form) {
    start = Glib::signal_idle().connect([&] {
      body(form);
      form.hide();
      return false;
    });
  });
  // Closed before its loop ran, the program never started the body.
  start.disconnect();
}

void Click(Gtk::Button& button) {
  // A disabled or hidden button cannot be clicked.
  if (button.is_sensitive() && button.is_visible()) button.clicked();
}

Messages::Messages() {
  ui::SetMessageHook([this](const ui::MessageRecord& m) { shown.push_back(m); });
}

Messages::~Messages() { ui::SetMessageHook({}); }

FormState StateOf(TMainForm& form) {
  return {
      form.Image1.get_visible(),     form.kaptcha.get_visible(), form.bCropKaptcha.get_visible(),
      form.Verifica.get_sensitive(), form.CIF.get_sensitive(),   form.NewButton.get_sensitive(),
      form.Image2.get_visible(),     form.Timer1.Enabled(),      form.Timer2.Enabled(),
      form.CIF.get_text(),           form.kaptcha.get_text(),    form.ClientHeight()};
}

}  // namespace lookup_testing
