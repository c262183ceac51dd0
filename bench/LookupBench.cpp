// Time from the window shown to the captcha visible, and from "Verifica" to the result visible,
// against the stand-in site, each less the workflow's fixed two-second timer. The conditions are
// looked at after every turn of the main loop, so the figures carry no polling interval.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "ui/Application.h"
#include "ui/MessagePump.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() - 2000;
}

bool Until(const std::function<bool()>& condition) {
  return ui::PumpUntil(condition, std::chrono::milliseconds(10000));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const Settings settings = SiteSettings("http://" + testing_support::StartStandin(standin));
  std::vector<double> captchaMs, resultMs;
  for (int run = 0; run < 7; ++run) {
    RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
      // The body starts as the loop starts, right after the window was shown.
      const auto shown = Clock::now();
      if (!Until([&] { return form.Verifica.get_sensitive() && form.Image1.get_visible(); }))
        return;
      captchaMs.push_back(Since(shown));
      form.kaptcha.set_text("AB12C");
      const auto pressed = Clock::now();
      Click(form.Verifica);
      if (Until([&] { return form.NewButton.get_sensitive(); })) resultMs.push_back(Since(pressed));
    });
  }
  if (captchaMs.empty() || resultMs.empty()) return std::fprintf(stderr, "lookup failed\n"), 1;
  std::printf(
      "lookup (medians of %zu runs, less the 2 s timers): captcha visible %.0f ms after the window "
      "was shown, result visible %.0f ms after Verifica\n",
      std::min(captchaMs.size(), resultMs.size()), Median(captchaMs), Median(resultMs));
  return 0;
}
