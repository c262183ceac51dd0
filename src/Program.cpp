#include "Program.h"

#include <glibmm/main.h>

#include "Main.h"
#include "ui/Application.h"

int RunPelvorik(int argc, char** argv, const Settings& settings,
                const std::function<void(TMainForm&)>& created) {
  ui::SetTitle("Tarvendo");
  TMainForm MainForm(settings);
  if (argc > 1) MainForm.FInitialCIF = argv[1];
  if (created) created(MainForm);
  auto loop = Glib::MainLoop::create();
  MainForm.signal_hide().connect([&] { loop->quit(); });
  MainForm.show();
  loop->run();
  return 0;
}
