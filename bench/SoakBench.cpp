// 200 lookups (or as many as the argument says) in one run of the program against the stand-in
// site (retry, captcha, submission, result), and the memory that the program with its engine's
// processes holds after the 10th and the last: memory that grows with every lookup shows as the
// difference. The figure is the union of their resident page frames, each counted once
// (/proc/PID/pagemap, as root), which other programs on the machine do not move; the summed
// resident sizes stand beside it. The verdict: after the last lookup the held memory is within
// 5 % of the figure after the 10th.
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "ProcessTree.h"
#include "ui/Application.h"
#include "webkit/WebBrowser.h"

using namespace lookup_testing;

namespace {

constexpr int kDefaultLookups = 200;
constexpr double kGrowthAllowed = 0.05;

struct Held {
  double heldMb, residentMb;
  int processes;
};

// The stand-in runs as this process's child too, but it is the site, not the engine.
Held Measure(int standinPid) {
  const std::vector<int> pids = testing_support::Tree(getpid(), standinPid);
  long residentKb = 0;
  for (int pid : pids) residentKb += testing_support::MemoryOf(pid).residentKb;
  return {testing_support::HeldKb(pids) / 1024.0, residentKb / 1024.0,
          static_cast<int>(pids.size())};
}

}  // namespace

// An argument sets the number of lookups (at least 10), for runs under a profiler.
int main(int argc, char** argv) {
  const int lookups = argc > 1 ? std::max(10, std::atoi(argv[1])) : kDefaultLookups;
  webkit::RunScriptsWithoutJit();
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  // At the laid-out settle times: with 0, the first captcha step's page call, made within
  // milliseconds of the window being shown and inside this body's wait, was answered only when
  // that wait ended, in one start of three or four.
  const Settings settings = SiteSettings("http://" + testing_support::StartStandin(standin));
  Messages messages;
  int done = 0;
  Held after10{}, afterLast{};
  RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
    for (int lookup = 1; lookup <= lookups; ++lookup) {
      // The first captcha comes by itself; every later one through the retry.
      if (lookup > 1) Click(form.NewButton);
      if (!WaitFor([&] { return form.Verifica.get_sensitive() && form.Image1.get_visible(); },
                   10000))
        return;
      form.kaptcha.set_text("AB12C");
      Click(form.Verifica);
      if (!WaitFor([&] { return form.NewButton.get_sensitive(); }, 10000)) return;
      done = lookup;
      if (lookup == 10) after10 = Measure(standin.Pid());
      if (lookup == lookups) afterLast = Measure(standin.Pid());
    }
  });
  if (done != lookups || !messages.shown.empty()) {
    std::fprintf(stderr, "lookup %d failed%s%s\n", done + 1, messages.shown.empty() ? "" : ": ",
                 messages.shown.empty() ? "" : messages.shown[0].text.c_str());
    return 1;
  }
  const auto print = [](int lookup, const Held& held) {
    std::printf("after lookup %d: held %.1f MB, resident %.1f MB summed over %d processes\n",
                lookup, held.heldMb, held.residentMb, held.processes);
  };
  print(10, after10);
  print(lookups, afterLast);
  if (after10.heldMb < 0) return std::printf("held memory needs root (/proc/PID/pagemap)\n"), 1;
  const double growth = afterLast.heldMb / after10.heldMb - 1;
  const bool steady = growth <= kGrowthAllowed;
  std::printf(
      "verdict: held memory after lookup %d is %+.1f %% of that after lookup 10 (at most "
      "%+.0f %%): %s\n",
      lookups, 100 * growth, 100 * kGrowthAllowed, steady ? "steady" : "grows");
  return steady ? 0 : 1;
}
