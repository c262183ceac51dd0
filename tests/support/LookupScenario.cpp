#include "LookupScenario.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>

#include "BrowserHarness.h"
#include "Program.h"
#include "ui/Dispatch.h"

namespace lookup_testing {

Settings SiteSettings(const std::string& site) {
  Settings settings;
  settings.site = site;
  return settings;
}

sigc::connection StartBody(TMainForm& form, const std::function<void(TMainForm&)>& body) {
  // Once the start-up is over (the lookup page interactive or its failure told, as the window's
  // own steps do), and from the main loop itself, never inside one of the program's waits (a
  // load, a call into the page), which could not end while the body waits above it. A timer
  // rather than an idle source, so that the wait costs the program nothing.
  return Glib::signal_timeout().connect(
      [&form, body] {
        if (!form.Started() || g_main_depth() > 1) return true;
        body(form);
        form.hide();
        return false;
      },
      2);
}

void RunScenario(const Settings& settings, const std::vector<std::string>& args,
                 const std::function<void(TMainForm&)>& body) {
  std::vector<std::string> storage{"pelvorik"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  sigc::connection start;
  RunPelvorik(static_cast<int>(argv.size()), argv.data(), settings,
              [&](TMainForm& form) { start = StartBody(form, body); });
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

StandinProcess::StandinProcess(const std::string& path, std::vector<std::string> options)
    : process_(path, [&] {
        // Inserted at the front, so the caller's options follow the fixed ones on the command
        // line.
        options.insert(options.begin(), {"--port", "0", "--captcha-code", kStandinCode});
        return options;
      }()) {
  host_ = testing_support::StartStandin(process_);
}

StandinSite::StandinSite(const std::string& path, std::vector<std::string> options)
    : process(path, [&] {
        options.insert(options.begin(), {"--port", "0"});
        return options;
      }()) {
  settings = SiteSettings("http://" + testing_support::StartStandin(process));
}

TMainForm* ProgramWindow() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* form = dynamic_cast<TMainForm*>(window)) return form;
  return nullptr;
}

// Polls every millisecond until a window is found, then stops itself. It writes through the
// reference, so `at` must outlive the connection.
sigc::connection StampWhenTheWindowExists(std::chrono::steady_clock::time_point& at) {
  return Glib::signal_timeout().connect(
      [&at] {
        if (!ProgramWindow()) return true;
        at = std::chrono::steady_clock::now();
        return false;
      },
      1);
}

Reports::Reports() {
  ui::SetMessageHook([this](const ui::MessageRecord& m) {
    EXPECT_EQ(m.icon, ui::Icon::Error) << m.text;
    const TMainForm* form = ProgramWindow();
    // A height of -1 marks a box shown while no program window existed.
    shown.push_back({m.text, Clock::now(), form ? form->ClientHeight() : -1});
  });
}

Reports::~Reports() { ui::SetMessageHook({}); }

std::string Reports::Texts() const {
  std::string all;
  for (const Shown& one : shown) all += "\n  " + one.text;
  return all;
}

FormState StateOf(TMainForm& form) {
  // The values are matched to FormState's fields by position; two swapped flags would still
  // compile.
  return {
      form.Image1.get_visible(),     form.kaptcha.get_visible(), form.bCropKaptcha.get_visible(),
      form.Verifica.get_sensitive(), form.CIF.get_sensitive(),   form.NewButton.get_sensitive(),
      form.Image2.get_visible(),     form.Timer1.Enabled(),      form.Timer2.Enabled(),
      form.CIF.get_text(),           form.kaptcha.get_text(),    form.ClientHeight()};
}

}  // namespace lookup_testing
