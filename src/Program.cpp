#include "Program.h"

#include <glibmm/main.h>

#include "Main.h"
#include "ui/Application.h"
#include "ui/Closing.h"

int RunPelvorik(int argc, char** argv, const std::function<void(TMainForm&)>& created) {
  ui::SetTitle("Tarvendo");
  // Outlives the window, so that everything the window's end runs still sees the close.
  ui::CloseScope closing;
  TMainForm MainForm;
  closing.Watch(MainForm);
  if (argc > 1) MainForm.FInitialCIF = argv[1];
  if (created) created(MainForm);
  // Closed (by a signal) while the creation handler waited: the window is never shown.
  if (ui::Closing()) return 0;
  auto loop = Glib::MainLoop::create();
  const ui::CloseListener quit([&] { loop->quit(); });
  MainForm.signal_hide().connect([] { ui::RequestClose(); });
  MainForm.show();
  loop->run();
  return 0;
}
