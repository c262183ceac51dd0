// The lookup against the stand-in site, in two ways:
// - in this process, at the laid-out settle times and at 0: the captcha visible after the
//   lookup page was interactive and the result visible after "Verifica", the conditions looked at
//   after every turn of the main loop, so the figures carry no polling interval;
// - from exec, as the user sees it: the program (settle times 0, and the defaults) until its
//   window shows the captcha picture, also on the page laid out 16,000 px tall, against the
//   browsers installed here (surf and GNOME Web on the same engine, Chromium), until their
//   windows show the same picture on the same page. Both are watched on the X screen by one
//   test: the served picture found whole in the window's pixels, looked at every few
//   milliseconds, so that both figures carry the same polling interval.
// Run under xvfb-run -a.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "Median.h"
#include "OnScreen.h"
#include "PrivateDisplay.h"
#include "ui/Application.h"
#include "ui/MessagePump.h"
#include "webkit/WebBrowser.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

using bench::Median;

namespace {

constexpr int kRuns = 7;
constexpr const char* kCode = "AB12C";

double Ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Until(const std::function<bool()>& condition) {
  return ui::PumpUntil(condition, std::chrono::milliseconds(10000));
}

struct InProcess {
  std::vector<double> captchaMs, resultMs;
};

InProcess RunInProcess(const Settings& settings) {
  InProcess figures;
  for (int run = 0; run < kRuns; ++run) {
    RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
      // The body starts once the start-up is over: the lookup page interactive, from which the
      // settle time counts.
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

// With another program's path as its argument (an earlier build, say), that program is measured
// from exec too, in the same rounds, at 0 on both pages.
int main(int argc, char** argv) {
  const std::string program = PELVORIK_PATH;
  const std::string other = argc > 1 ? argv[1] : "";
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
      "lookup (medians of %zu runs, less the 2 s timers): captcha visible %.0f ms after the lookup "
      "page was interactive, result visible %.0f ms after Verifica\n",
      std::min(laidOut.captchaMs.size(), laidOut.resultMs.size()), Median(laidOut.captchaMs) - 2000,
      Median(laidOut.resultMs) - 2000);
  std::printf(
      "lookup with both settle times at 0 (medians of %zu runs): captcha visible %.0f ms after the "
      "page was interactive, result visible %.0f ms after Verifica; at the defaults %.0f ms and "
      "%.0f "
      "ms\n",
      std::min(fast.captchaMs.size(), fast.resultMs.size()), Median(fast.captchaMs),
      Median(fast.resultMs), Median(laidOut.captchaMs), Median(laidOut.resultMs));

  // The same lookup page laid out 16,000 px tall, within the snapshot's bounds.
  testing_support::ChildProcess tallStandin(
      STANDIN_PATH, {"--port", "0", "--captcha-code", kCode, "--page-size", "900x16000"});
  const std::string tallSite = "http://" + testing_support::StartStandin(tallStandin);

  testing_support::XDisplay display;
  const bench::Picture picture = bench::FetchPicture(defaults.CaptchaImageUrl());
  const std::string lookupPage = site + "/agenticod.html?pagina=domenii";
  const testing_support::TempDir profiles;
  std::string skipped;
  const std::vector<bench::Peer> peers = bench::Peers(lookupPage, profiles.Path(), skipped);
  std::vector<double> zeroMs, defaultMs, tallMs, otherMs, otherTallMs;
  std::vector<std::vector<double>> peerMs(peers.size());
  int missed = 0;
  const auto keep = [&missed](std::vector<double>& into, double ms) {
    if (ms >= 0)
      into.push_back(ms);
    else
      ++missed;
  };
  const std::map<std::string, std::string> zeroSettle = {{"PELVORIK_CAPTCHA_SETTLE_MS", "0"},
                                                         {"PELVORIK_RESULT_SETTLE_MS", "0"}};
  const auto on = [](std::map<std::string, std::string> env, const std::string& where) {
    env["PELVORIK_SITE"] = where;
    return env;
  };
  // Interleaved, so that the machine's load falls on all alike; the first round warms the
  // caches of each and is not counted.
  for (int run = 0; run <= kRuns; ++run) {
    const double a = FromExec(display, picture, program, {"12345674"}, on(zeroSettle, site));
    const double b = FromExec(display, picture, program, {"12345674"}, on({}, site));
    const double t = FromExec(display, picture, program, {"12345674"}, on(zeroSettle, tallSite));
    const double o =
        other.empty() ? 0 : FromExec(display, picture, other, {"12345674"}, on(zeroSettle, site));
    const double ot =
        other.empty() ? 0
                      : FromExec(display, picture, other, {"12345674"}, on(zeroSettle, tallSite));
    std::vector<double> p;
    for (const bench::Peer& peer : peers)
      p.push_back(FromExec(display, picture, peer.path, peer.args, peer.env));
    if (run == 0) continue;
    keep(zeroMs, a);
    keep(defaultMs, b);
    keep(tallMs, t);
    if (!other.empty()) keep(otherMs, o), keep(otherTallMs, ot);
    for (std::size_t i = 0; i < peers.size(); ++i) keep(peerMs[i], p[i]);
  }
  std::printf(
      "from exec to the captcha on screen (medians of %zu runs): settle times 0 %.0f ms, "
      "defaults %.0f ms; the page 16,000 px tall at 0 %.0f ms, %.2f of the ordinary page's\n",
      zeroMs.size(), Median(zeroMs), Median(defaultMs), Median(tallMs),
      Median(tallMs) / Median(zeroMs));
  if (!other.empty())
    std::printf(
        "%s from exec to the captcha on screen at 0, in the same rounds: %.0f ms, the page "
        "16,000 px tall %.0f ms (%.2f); this build takes %.2f of its time\n",
        other.c_str(), Median(otherMs), Median(otherTallMs), Median(otherTallMs) / Median(otherMs),
        Median(zeroMs) / Median(otherMs));
  double fastest = -1;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    const double ms = Median(peerMs[i]);
    std::printf(
        "%s (%s) from exec to the same page's captcha on screen: %.0f ms (median of %zu runs); "
        "the program at 0 takes %.2f of that\n",
        peers[i].name.c_str(), peers[i].path.c_str(), ms, peerMs[i].size(), Median(zeroMs) / ms);
    if (ms > 0 && (fastest < 0 || ms < fastest)) fastest = ms;
  }
  if (fastest > 0)
    std::printf("the program at 0 takes %.2f of the fastest peer's time\n",
                Median(zeroMs) / fastest);
  if (!skipped.empty()) std::printf("peers %s\n", skipped.c_str());
  if (missed) std::printf("runs whose captcha never showed, left out: %d\n", missed);
  return 0;
}
