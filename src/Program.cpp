#include "Program.h"

#include <glibmm/main.h>

#include "Main.h"
#include "dom/Strings.h"
#include "ui/Application.h"

int RunPelvorik(int argc, char** argv, const Settings& settings,
                const std::function<void(TMainForm&)>& created) {
  ui::SetTitle("Tarvendo");
  TMainForm MainForm(settings);
  // The window takes UTF-8 only: bytes that are not become U+FFFD instead of reaching GTK.
  if (argc > 1) MainForm.FInitialCIF = dom::ToAnsi(dom::ToWide(argv[1]));
  if (created) created(MainForm);
  auto loop = Glib::MainLoop::create();
  MainForm.signal_hide().connect([&] { loop->quit(); });
  MainForm.show();
  loop->run();
  return 0;
}
