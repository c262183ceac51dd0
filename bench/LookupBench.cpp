// Time from the window shown to the captcha visible, and from "Verifica" to the result visible,
// against the stand-in site, each less the workflow's fixed two-second timer.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "ui/Application.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() - 2000;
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
  for (int run = 0; run < 5; ++run) {
    RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
      // The body starts as the loop starts, right after the window was shown.
      const auto shown = Clock::now();
      if (!WaitFor([&] { return form.Verifica.get_sensitive() && form.Image1.get_visible(); },
                   10000))
        return;
      captchaMs.push_back(Since(shown));
      form.kaptcha.set_text("AB12C");
      const auto pressed = Clock::now();
      Click(form.Verifica);
      if (WaitFor([&] { return form.NewButton.get_sensitive(); }, 10000))
        resultMs.push_back(Since(pressed));
    });
  }
  if (captchaMs.empty() || resultMs.empty()) return std::fprintf(stderr, "lookup failed\n"), 1;
  std::printf("window shown to captcha visible, less 2 s: median %.0f ms (%zu runs)\n",
              Median(captchaMs), captchaMs.size());
  std::printf("Verifica to result visible, less 2 s: median %.0f ms (%zu runs)\n", Median(resultMs),
              resultMs.size());
  return 0;
}
