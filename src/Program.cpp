#include "Program.h"

#include <glibmm/main.h>

#include "Main.h"
#include "dom/Strings.h"
#include "ui/Application.h"
#include "ui/Closing.h"

int RunPelvorik(int argc, char** argv, const Settings& settings,
                const std::function<void(TMainForm&)>& created) {
  ui::SetTitle("Tarvendo");
  // Outlives the window, so that everything the window's end runs still sees the close.
  ui::CloseScope closing;
  TMainForm MainForm(settings);
  closing.Watch(MainForm);
  // The window takes UTF-8 only: bytes that are not become U+FFFD instead of reaching GTK.
  if (argc > 1) MainForm.FInitialCIF = dom::ToAnsi(dom::ToWide(argv[1]));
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
