// Runs the whole program in-process against a site, with a test body inside its main loop.
#pragma once

#include <sigc++/connection.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Main.h"
#include "Wait.h"
#include "ui/MessageBox.h"

namespace lookup_testing {

// Starts the program for `args` with `settings`; `body` runs once the window is shown and its
// start-up is over (TMainForm::Started), inside the program's loop, and the window is closed
// when it returns.
void RunScenario(const Settings& settings, const std::vector<std::string>& args,
                 const std::function<void(TMainForm&)>& body);

// Runs `body` on `form` once its start-up is over, from the main loop itself and never inside
// one of the program's waits, then closes the window; disconnect the result if the program
// ends before.
sigc::connection StartBody(TMainForm& form, const std::function<void(TMainForm&)>& body);

// Settings that point the program at `site`, with every other setting at its default.
Settings SiteSettings(const std::string& site);

using testing_support::WaitFor;

// Clicks a button as the user would, through the handler guard.
void Click(Gtk::Button& button);

// Message boxes shown while alive, instead of dialogs.
class Messages {
 public:
  Messages();
  ~Messages();
  std::vector<ui::MessageRecord> shown;
};

// The help text the Help button shows, as the window's users read it.
inline constexpr const char* kHelpText =
    "1. Daca nu se executa automat inseamna ca trebuie introdusa captcha.\r\r"
    "2. Daca dupa \"incearca cod fiscal\" butonul verifica nu e activ,\r"
    "inseamna ca nu s-a putut incarca prima pagina web\r\r"
    "3. Patratele verzi stau aprinse cat timp pagina se incarca, dupa\r"
    "care se sting.\r\r"
    "4. Daca captcha e invizibila, inseamna ca nu mai e nevoie de reintrodus\r"
    "sau nu mai sunteti pe prima pagina.";

// The stand-in site started with `options`, after a fixed captcha code (kStandinCode).
inline const std::string kStandinCode = "AB12C";
class StandinProcess {
 public:
  StandinProcess(const std::string& path, std::vector<std::string> options);
  // "127.0.0.1:PORT"
  const std::string& Host() const { return host_; }

 private:
  testing_support::ChildProcess process_;
  std::string host_;
};

// The stand-in started on a free port with `options` as they are, and settings that point the
// program at it, every other setting at its default.
struct StandinSite {
  StandinSite(const std::string& path, std::vector<std::string> options);
  testing_support::ChildProcess process;
  Settings settings;
};

// The program's window, also while its creation handler runs; null when there is none.
TMainForm* ProgramWindow();

// Sets `at` to the time the program's window first exists, from the creation handler's wait
// for the lookup page (the navigation has begun): the start-up's bounds leave out the engine's
// own start, which a loaded machine or the sanitizer build slows several times. Disconnect the
// answer once the run is over.
sigc::connection StampWhenTheWindowExists(std::chrono::steady_clock::time_point& at);

// Error boxes shown while alive, each with the time it came and the window's client height
// then; any other box fails the test.
class Reports {
 public:
  using Clock = std::chrono::steady_clock;
  struct Shown {
    std::string text;
    Clock::time_point at;
    int clientHeight;
  };
  Reports();
  ~Reports();
  // Every text shown, each on a line of its own, for a failure's message.
  std::string Texts() const;
  std::vector<Shown> shown;
};

// What the workflow's state is made of.
struct FormState {
  bool image1, kaptcha, bCropKaptcha, verifica, cif, newButton, image2, timer1, timer2;
  std::string cifText, kaptchaText;
  int clientHeight;
  bool operator==(const FormState&) const = default;
};
FormState StateOf(TMainForm& form);

}  // namespace lookup_testing
