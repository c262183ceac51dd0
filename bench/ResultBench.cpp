// The submission's side of a lookup, from exec, as the user sees it, against the browsers
// installed here (surf and GNOME Web on the same engine, Chromium) on the same stand-in site:
// - from the form's arrival at the site to the answer on screen: the stand-in prints each post
//   as it arrives, and its answers show a block of a colour no page of the site has, seen in
//   the window's pixels, looked at every few milliseconds (the program shows the answer a
//   little scaled, so no picture would be found whole);
// - the CPU of one whole lookup: the user and system time of the process and every process
//   below it, from exec to a second after the answer is on screen, and to five seconds after,
//   which holds what the lookup leaves running (scrollbars that a capture showed fade out over
//   about four seconds).
// The site asks for no captcha, so nobody types. The program sends the form by itself, as it
// does where the page has no captcha field; for a browser, the lookup page's own script sends it
// 300 ms after the page loaded. Settle times 0. Run under xvfb-run -a.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Median.h"
#include "OnScreen.h"
#include "PrivateDisplay.h"
#include "ProcessTree.h"
#include "XDisplay.h"

using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;

using bench::Median;

namespace {

constexpr int kRuns = 7;
// The stand-in's mark, 200 x 50 px, most of which must be on screen.
constexpr std::uint32_t kMark = 0xFF00FF;
constexpr int kMarkPixels = 200 * 50 * 8 / 10;

struct Figures {
  std::vector<double> answerMs, cpuMs, cpuLaterMs;
  int missed = 0;
};

// One lookup of a program or a browser; a run whose post or answer never came is counted as
// missed, never recorded.
void Measure(testing_support::XDisplay& display, ChildProcess& site, const std::string& path,
             const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
             bool counted, Figures& figures) {
  // What an earlier window left on the screen must not pass for this one's answer.
  display.Wipe();
  ChildProcess program(path, args, env);
  const std::string post = site.ReadLine(20000);
  const auto posted = Clock::now();
  testing_support::WindowBox window;
  const double ms = post.empty() ? -1
                                 : bench::MsUntilPainted(display, program.Pid(), kMark, kMarkPixels,
                                                         posted, 10000, &window);
  double cpuMs = 0, cpuLaterMs = 0;
  if (ms >= 0) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cpuMs = testing_support::TreeCpuSeconds(program.Pid()) * 1000;
    std::this_thread::sleep_for(std::chrono::seconds(4));
    cpuLaterMs = testing_support::TreeCpuSeconds(program.Pid()) * 1000;
  }
  if (window) display.Close(window.id);
  program.Wait(3000);
  if (!counted) return;
  if (ms < 0) {
    ++figures.missed;
    return;
  }
  figures.answerMs.push_back(ms);
  figures.cpuMs.push_back(cpuMs);
  figures.cpuLaterMs.push_back(cpuLaterMs);
}

}  // namespace

// With another program's path as its argument (an earlier build, say), that program is measured
// too, in the same rounds.
int main(int argc, char** argv) {
  const std::string other = argc > 1 ? argv[1] : "";
  const std::vector<std::string> common = {"--port", "0", "--no-captcha", "--answer-mark",
                                           "--print-posts"};
  ChildProcess programSite(STANDIN_PATH, common);
  const std::string programOrigin = "http://" + testing_support::StartStandin(programSite);
  std::vector<std::string> submitting = common;
  submitting.insert(submitting.end(), {"--lookup-script", "submit"});
  ChildProcess peerSite(STANDIN_PATH, submitting);
  const std::string peerOrigin = "http://" + testing_support::StartStandin(peerSite);

  testing_support::XDisplay display;
  const testing_support::TempDir profiles;
  std::string skipped;
  const std::vector<bench::Peer> peers =
      bench::Peers(peerOrigin + "/agenticod.html?pagina=domenii", profiles.Path(), skipped);
  const std::map<std::string, std::string> env = {{"PELVORIK_SITE", programOrigin},
                                                  {"PELVORIK_CAPTCHA_SETTLE_MS", "0"},
                                                  {"PELVORIK_RESULT_SETTLE_MS", "0"}};
  Figures ours, earlier;
  std::vector<Figures> theirs(peers.size());
  // Interleaved, so that the machine's load falls on all alike; the first round warms the
  // caches of each and is not counted.
  for (int run = 0; run <= kRuns; ++run) {
    Measure(display, programSite, PELVORIK_PATH, {"12345674"}, env, run > 0, ours);
    if (!other.empty()) Measure(display, programSite, other, {"12345674"}, env, run > 0, earlier);
    for (std::size_t i = 0; i < peers.size(); ++i)
      Measure(display, peerSite, peers[i].path, peers[i].args, peers[i].env, run > 0, theirs[i]);
  }
  if (ours.answerMs.empty()) return std::fprintf(stderr, "no answer came\n"), 1;
  std::printf(
      "the program, settle times 0 (medians of %zu runs): answer on screen %.1f ms after the "
      "form reached the site; CPU of the whole lookup %.0f ms, to five seconds after the answer "
      "%.0f ms\n",
      ours.answerMs.size(), Median(ours.answerMs), Median(ours.cpuMs), Median(ours.cpuLaterMs));
  if (!other.empty())
    std::printf(
        "%s in the same rounds (medians of %zu runs): answer on screen %.1f ms, CPU %.0f and "
        "%.0f ms; this build takes %.2f of its time and %.2f and %.2f of its CPU\n",
        other.c_str(), earlier.answerMs.size(), Median(earlier.answerMs), Median(earlier.cpuMs),
        Median(earlier.cpuLaterMs), Median(ours.answerMs) / Median(earlier.answerMs),
        Median(ours.cpuMs) / Median(earlier.cpuMs),
        Median(ours.cpuLaterMs) / Median(earlier.cpuLaterMs));
  double fastest = -1, thriftiest = -1, thriftiestLater = -1;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    const double ms = Median(theirs[i].answerMs), cpu = Median(theirs[i].cpuMs),
                 later = Median(theirs[i].cpuLaterMs);
    std::printf(
        "%s (medians of %zu runs): answer on screen %.1f ms after the form reached the site, the "
        "program %.2f of that; CPU of the whole lookup %.0f ms, the program %.2f of that; to five "
        "seconds after %.0f ms, the program %.2f of that\n",
        peers[i].name.c_str(), theirs[i].answerMs.size(), ms, Median(ours.answerMs) / ms, cpu,
        Median(ours.cpuMs) / cpu, later, Median(ours.cpuLaterMs) / later);
    if (ms > 0 && (fastest < 0 || ms < fastest)) fastest = ms;
    if (cpu > 0 && (thriftiest < 0 || cpu < thriftiest)) thriftiest = cpu;
    if (later > 0 && (thriftiestLater < 0 || later < thriftiestLater)) thriftiestLater = later;
  }
  if (fastest > 0)
    std::printf(
        "the program takes %.2f of the fastest peer's time to the answer, and %.2f of the "
        "thriftiest peer's CPU (%.2f to five seconds after)\n",
        Median(ours.answerMs) / fastest, Median(ours.cpuMs) / thriftiest,
        Median(ours.cpuLaterMs) / thriftiestLater);
  if (!skipped.empty()) std::printf("peers %s\n", skipped.c_str());
  int missed = ours.missed + earlier.missed;
  for (const Figures& f : theirs) missed += f.missed;
  if (missed) std::printf("runs whose post or answer never came, left out: %d\n", missed);
  return 0;
}
