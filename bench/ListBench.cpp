// A list of 200 codes (--codes) walked in one run of the program against the stand-in site, with
// the settle times at 0: for each code after the first, Enter after the result, as the user
// presses it, until the next captcha is drawn, beside the lookup page's own load in the same
// retry (Enter until the browser holds the new page complete, its captcha picture in); and the
// memory that the program with its engine's processes holds after the 10th code and the last
// (the union of their resident page frames, as soak_bench counts it). The goals: the captcha
// within the page's load plus 150 ms (median and 90th percentile), and the held memory after the
// last code within 5 % of that after the 10th. Run under xvfb-run -a.
#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "ProcessTree.h"
#include "Program.h"
#include "ui/Application.h"
#include "ui/Dispatch.h"
#include "ui/MessagePump.h"
#include "webkit/WebBrowser.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDefaultCodes = 200;
constexpr double kOverheadAllowedMs = 150;
constexpr double kGrowthAllowed = 0.05;
// Good codes the stand-in answers, taken in turn.
const char* const kCodes[] = {"12345674", "9876544", "19", "248"};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

bool Until(const std::function<bool()>& condition) {
  return ui::PumpUntil(condition, std::chrono::milliseconds(20000));
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

double HeldMb(int standinPid) {
  const std::vector<int> pids = testing_support::Tree(getpid(), standinPid);
  const long held = testing_support::HeldKb(pids);
  return held < 0 ? -1 : held / 1024.0;
}

// A press and release of Return on the window, as the keyboard sends them.
void PressEnter(TMainForm& form) {
  GdkDisplay* display = gdk_display_get_default();
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Return, &keys,
                                    &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(form.get_window()->gobj()));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = GDK_KEY_Return;
    if (count > 0) {
      event->key.hardware_keycode = keys[0].keycode;
      event->key.group = keys[0].group;
    }
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

}  // namespace

// An argument sets the number of codes (at least 11), for runs under a profiler.
int main(int argc, char** argv) {
  const int codes = argc > 1 ? std::max(11, std::atoi(argv[1])) : kDefaultCodes;
  webkit::RunScriptsWithoutJit();
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  Settings settings = SiteSettings("http://" + testing_support::StartStandin(standin));
  settings.captchaSettle = settings.resultSettle = std::chrono::milliseconds(0);

  RunRequest request;
  request.codes.emplace();
  // Twice as many as asked for: an answer read before it came asks for the same code again.
  for (int i = 0; i < 2 * codes; ++i)
    request.codes->push_back({kCodes[i % std::size(kCodes)], i + 1, ""});

  int results = 0, again = 0, lookups = 0;
  double after10 = -1, afterLast = -1;
  std::vector<double> loadMs, captchaMs;
  std::string failure;
  sigc::connection start;
  RunPelvorik(request, settings, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) {
      if (line.find("\"outcome\":\"result\"") != std::string::npos) ++results;
      if (line.find("\"outcome\":\"captcha-again\"") != std::string::npos) ++again;
      if (line.find("\"outcome\":\"failed\"") != std::string::npos) failure = line;
    };
    start = Glib::signal_timeout().connect(
        [&] {
          if (!form.Started() || ui::InCall()) return true;
          const auto ready = [&] {
            return form.Verifica.get_sensitive() && form.Image1.get_visible() &&
                   form.CIF.get_sensitive();
          };
          while (results < codes && failure.empty()) {
            if (!Until(ready)) {
              failure = "no captcha after lookup " + std::to_string(lookups);
              break;
            }
            form.kaptcha.set_text("AB12C");
            Click(form.Verifica);
            const int before = results + again;
            if (!Until(
                    [&] { return results + again > before && form.NewButton.get_sensitive(); })) {
              if (failure.empty()) failure = "no answer to lookup " + std::to_string(lookups + 1);
              break;
            }
            ++lookups;
            if (results == 10 && after10 < 0) after10 = HeldMb(standin.Pid());
            if (results == codes) {
              afterLast = HeldMb(standin.Pid());
              break;
            }
            // Enter; then, sampled every millisecond also inside the retry's own waits, the new
            // lookup page complete, and the first drawing of the captcha after the retry.
            const std::uint64_t serial = form.WebBrowser1.Serial();
            Clock::time_point loaded{}, drawn{};
            // The captcha step hides the picture first; the next drawing after that is the new
            // captcha.
            bool hidden = false;
            sigc::connection hide = form.Image1.signal_hide().connect([&] { hidden = true; });
            sigc::connection watch = Glib::signal_timeout().connect(
                [&] {
                  if (loaded == Clock::time_point{} && form.WebBrowser1.Serial() != serial &&
                      form.WebBrowser1.ReadyState() == 4)
                    loaded = Clock::now();
                  return true;
                },
                1, Glib::PRIORITY_HIGH);
            sigc::connection draw = form.Image1.signal_draw().connect(
                [&](const Cairo::RefPtr<Cairo::Context>&) {
                  if (hidden && drawn == Clock::time_point{}) drawn = Clock::now();
                  return false;
                },
                false);
            const auto pressed = Clock::now();
            PressEnter(form);
            const bool done = Until([&] { return ready() && drawn != Clock::time_point{}; });
            watch.disconnect();
            hide.disconnect();
            draw.disconnect();
            if (!done || loaded == Clock::time_point{}) {
              failure = "no captcha after Enter, lookup " + std::to_string(lookups);
              break;
            }
            loadMs.push_back(Ms(pressed, loaded));
            captchaMs.push_back(Ms(pressed, drawn));
          }
          form.hide();
          return false;
        },
        20);
  });
  start.disconnect();
  if (!failure.empty() || results < codes) {
    std::fprintf(stderr, "list bench failed after %d results: %s\n", results, failure.c_str());
    return 1;
  }
  std::vector<double> overhead;
  for (std::size_t i = 0; i < loadMs.size(); ++i) overhead.push_back(captchaMs[i] - loadMs[i]);
  std::printf(
      "Enter after a result to the next captcha drawn, over %zu codes: median %.0f ms, 90th "
      "percentile %.0f ms; the lookup page's load in the same retry: median %.0f ms, 90th "
      "percentile %.0f ms; the difference: median %.0f ms, 90th percentile %.0f ms, most %.0f "
      "ms (%d answers read before they came asked for the code again)\n",
      captchaMs.size(), Percentile(captchaMs, 0.5), Percentile(captchaMs, 0.9),
      Percentile(loadMs, 0.5), Percentile(loadMs, 0.9), Percentile(overhead, 0.5),
      Percentile(overhead, 0.9), Percentile(overhead, 1.0), again);
  std::printf("held memory after code 10: %.1f MB, after code %d: %.1f MB\n", after10, codes,
              afterLast);
  const bool quick = Percentile(overhead, 0.9) <= kOverheadAllowedMs;
  if (after10 < 0) return std::printf("held memory needs root (/proc/PID/pagemap)\n"), 1;
  const double growth = afterLast / after10 - 1;
  const bool steady = growth <= kGrowthAllowed;
  std::printf(
      "verdict: the captcha within the page's load + %.0f ms: %s; held memory after code %d "
      "%+.1f %% of that after code 10 (at most %+.0f %%): %s\n",
      kOverheadAllowedMs, quick ? "yes" : "no", codes, 100 * growth, 100 * kGrowthAllowed,
      steady ? "steady" : "grows");
  return quick && steady ? 0 : 1;
}
