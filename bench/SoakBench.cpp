// 200 lookups in one run of the program against the stand-in site (retry, captcha, submission,
// result), and the proportional set size of the program with its engine's processes after the
// 10th and the 200th: memory that grows with every lookup shows as the difference.
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "ProcessTree.h"
#include "ui/Application.h"

using namespace lookup_testing;

namespace {

constexpr int kLookups = 200;

struct Pss {
  double programMb, engineMb;
};

Pss Measure() {
  long engineKb = 0;
  for (int pid : bench::Descendants(getpid())) engineKb += bench::MemoryOf(pid).proportionalKb;
  return {bench::MemoryOf(getpid()).proportionalKb / 1024.0, engineKb / 1024.0};
}

}  // namespace

int main() {
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const Settings settings = SiteSettings("http://" + testing_support::StartStandin(standin));
  Messages messages;
  int done = 0;
  Pss after10{}, after200{};
  RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
    for (int lookup = 1; lookup <= kLookups; ++lookup) {
      // The first captcha comes by itself; every later one through the retry.
      if (lookup > 1) Click(form.NewButton);
      if (!WaitFor([&] { return form.Verifica.get_sensitive() && form.Image1.get_visible(); },
                   10000))
        return;
      form.kaptcha.set_text("AB12C");
      Click(form.Verifica);
      if (!WaitFor([&] { return form.NewButton.get_sensitive(); }, 10000)) return;
      done = lookup;
      if (lookup == 10) after10 = Measure();
      if (lookup == kLookups) after200 = Measure();
    }
  });
  if (done != kLookups || !messages.shown.empty()) {
    std::fprintf(stderr, "lookup %d failed%s%s\n", done + 1, messages.shown.empty() ? "" : ": ",
                 messages.shown.empty() ? "" : messages.shown[0].text.c_str());
    return 1;
  }
  std::printf("PSS after lookup 10: program %.1f MB, engine processes %.1f MB, total %.1f MB\n",
              after10.programMb, after10.engineMb, after10.programMb + after10.engineMb);
  std::printf("PSS after lookup %d: program %.1f MB, engine processes %.1f MB, total %.1f MB\n",
              kLookups, after200.programMb, after200.engineMb,
              after200.programMb + after200.engineMb);
  return 0;
}
