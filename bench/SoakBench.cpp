// 200 lookups (or as many as the argument says) in one run of the program against the stand-in
// site (retry, captcha, submission, result), and the proportional set size of the program with
// its engine's processes after the 10th and the last: memory that grows with every lookup shows as
// the difference.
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

using namespace lookup_testing;

namespace {

constexpr int kDefaultLookups = 200;

struct Pss {
  double programMb, engineMb;
  // Pages only the program maps: unlike its share of the libraries, this does not move when
  // other programs on the machine start or end.
  double programPrivateMb;
};

// The stand-in runs as this process's child too, but it is the site, not the engine.
Pss Measure(int standinPid) {
  long engineKb = 0;
  for (int pid : bench::Descendants(getpid()))
    if (pid != standinPid) engineKb += bench::MemoryOf(pid).proportionalKb;
  const bench::Memory program = bench::MemoryOf(getpid());
  return {program.proportionalKb / 1024.0, engineKb / 1024.0, program.privateKb / 1024.0};
}

}  // namespace

// An argument sets the number of lookups (at least 10), for runs under a profiler.
int main(int argc, char** argv) {
  const int lookups = argc > 1 ? std::max(10, std::atoi(argv[1])) : kDefaultLookups;
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const Settings settings = SiteSettings("http://" + testing_support::StartStandin(standin));
  Messages messages;
  int done = 0;
  Pss after10{}, afterLast{};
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
  const auto print = [](int lookup, const Pss& pss) {
    std::printf(
        "PSS after lookup %d: program %.1f MB (private %.1f MB), engine processes %.1f MB, total "
        "%.1f MB\n",
        lookup, pss.programMb, pss.programPrivateMb, pss.engineMb, pss.programMb + pss.engineMb);
  };
  print(10, after10);
  print(lookups, afterLast);
  return 0;
}
