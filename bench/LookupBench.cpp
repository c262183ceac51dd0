// The lookup against the stand-in site, in two ways:
// - in this process, at the laid-out settle times and at 0: the captcha visible after the
//   window was shown and the result visible after "Verifica", the conditions looked at after
//   every turn of the main loop, so the figures carry no polling interval;
// - from exec, as the user sees it: the program (settle times 0, and the defaults) until its
//   window shows the captcha picture, against surf, the browser on the same engine, until its
//   window shows the same picture on the same page. Both are watched on the X screen by one
//   test: the served picture found whole in the window's pixels, looked at every few
//   milliseconds, so that both figures carry the same polling interval.
// Run under xvfb-run -a.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "OnScreen.h"
#include "ui/Application.h"
#include "ui/MessagePump.h"
#include "webkit/WebBrowser.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 7;
constexpr const char* kCode = "AB12C";

double Ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Until(const std::function<bool()>& condition) {
  return ui::PumpUntil(condition, std::chrono::milliseconds(10000));
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct InProcess {
  std::vector<double> captchaMs, resultMs;
};

InProcess RunInProcess(const Settings& settings) {
  InProcess figures;
  for (int run = 0; run < kRuns; ++run) {
    RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
      // The body starts as the loop starts, right after the window was shown.
      const auto shown = Clock::now();
      if (!Until([&] { return form.Verifica.get_sensitive() && form.Image1.get_visible(); }))
        return;
      figures.captchaMs.push_back(Ms(shown));
      form.kaptcha.set_text(kCode);
      const auto pressed = Clock::now();
      Click(form.Verifica);
      if (Until([&] { return form.NewButton.get_sensitive() && form.Image2.get_visible(); }))
        figures.resultMs.push_back(Ms(pressed));
    });
  }
  return figures;
}

// From exec until a window of the process shows `picture`; then the window is closed.
double FromExec(testing_support::XDisplay& display, const bench::Picture& picture,
                const std::string& path, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env) {
  // What an earlier window left on the screen must not pass for this one's picture.
  display.Wipe();
  const auto start = Clock::now();
  testing_support::ChildProcess program(path, args, env);
  testing_support::WindowBox window;
  const double ms = bench::MsUntilShown(display, program.Pid(), picture, start, 20000, &window);
  if (window) display.Close(window.id);
  program.Wait(3000);
  return ms;
}

}  // namespace

int main() {
  webkit::RunScriptsWithoutJit();
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", kCode});
  const std::string site = "http://" + testing_support::StartStandin(standin);
  const Settings defaults = SiteSettings(site);
  Settings zero = defaults;
  zero.captchaSettle = zero.resultSettle = std::chrono::milliseconds(0);

  const InProcess laidOut = RunInProcess(defaults);
  const InProcess fast = RunInProcess(zero);
  if (laidOut.captchaMs.empty() || laidOut.resultMs.empty() || fast.resultMs.empty())
    return std::fprintf(stderr, "lookup failed\n"), 1;
  std::printf(
      "lookup (medians of %zu runs, less the 2 s timers): captcha visible %.0f ms after the window "
      "was shown, result visible %.0f ms after Verifica\n",
      std::min(laidOut.captchaMs.size(), laidOut.resultMs.size()), Median(laidOut.captchaMs) - 2000,
      Median(laidOut.resultMs) - 2000);
  std::printf(
      "lookup with both settle times at 0 (medians of %zu runs): captcha visible %.0f ms after the "
      "window was shown, result visible %.0f ms after Verifica; at the defaults %.0f ms and %.0f "
      "ms\n",
      std::min(fast.captchaMs.size(), fast.resultMs.size()), Median(fast.captchaMs),
      Median(fast.resultMs), Median(laidOut.captchaMs), Median(laidOut.resultMs));

  testing_support::XDisplay display;
  const bench::Picture picture = bench::FetchPicture(defaults.CaptchaImageUrl());
  const std::string surf = bench::Installed("surf");
  const std::string lookupPage = site + "/agenticod.html?pagina=domenii";
  std::vector<double> zeroMs, defaultMs, surfMs;
  const auto keep = [](std::vector<double>& into, double ms) {
    if (ms >= 0) into.push_back(ms);
  };
  // Interleaved, so that the machine's load falls on all alike; the first round warms the
  // caches of each and is not counted.
  for (int run = 0; run <= kRuns; ++run) {
    const double a = FromExec(display, picture, PELVORIK_PATH, {"12345674"},
                              {{"PELVORIK_SITE", site},
                               {"PELVORIK_CAPTCHA_SETTLE_MS", "0"},
                               {"PELVORIK_RESULT_SETTLE_MS", "0"}});
    const double b =
        FromExec(display, picture, PELVORIK_PATH, {"12345674"}, {{"PELVORIK_SITE", site}});
    const double c = surf.empty() ? -1 : FromExec(display, picture, surf, {lookupPage}, {});
    if (run == 0) continue;
    keep(zeroMs, a);
    keep(defaultMs, b);
    keep(surfMs, c);
  }
  std::printf(
      "from exec to the captcha on screen (medians of %zu runs): settle times 0 %.0f ms, "
      "defaults %.0f ms\n",
      zeroMs.size(), Median(zeroMs), Median(defaultMs));
  if (surf.empty())
    std::printf("surf: skipped, no surf on this machine (scripts/setup installs it)\n");
  else
    std::printf(
        "surf (%s) from exec to the same page's captcha on screen: %.0f ms (median of %zu runs); "
        "the program at 0 takes %.2f of that\n",
        surf.c_str(), Median(surfMs), surfMs.size(), Median(zeroMs) / Median(surfMs));
  return 0;
}
