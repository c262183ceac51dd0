#include "Program.h"

#include <glibmm/main.h>
#include <unistd.h>

#include <memory>

#include "FiscalCode.h"
#include "Main.h"
#include "dom/Strings.h"
#include "os/LineOutput.h"
#include "ui/Application.h"
#include "ui/Closing.h"

namespace {

// How long the last lines may still take to reach a slow reader once the window is closed.
constexpr std::chrono::milliseconds kLastLinesLimit{1000};

}  // namespace

int RunPelvorik(const RunRequest& request, const Settings& settings,
                const std::function<void(TMainForm&)>& created) {
  ui::SetTitle("Tarvendo");
  std::unique_ptr<os::LineOutput> lines;
  if (request.json) lines = std::make_unique<os::LineOutput>(STDOUT_FILENO);
  // Outlives the window, so that everything the window's end runs still sees the close.
  ui::CloseScope closing;
  TMainForm MainForm(settings);
  closing.Watch(MainForm);
  MainForm.SaveDir = request.saveDir;
  // The window takes UTF-8 only: bytes that are not become U+FFFD instead of reaching GTK.
  // Written as invoices print it ("RO 12345674"), the code reaches CIF as the site takes it.
  if (request.fiscalCode)
    MainForm.FInitialCIF = NormalFiscalCode(dom::ToAnsi(dom::ToWide(*request.fiscalCode)));
  // After the code, which the lines of a failed start carry.
  if (lines)
    MainForm.ConnectOutcomeLines([&lines](const std::string& line) { lines->Write(line); });
  if (created) created(MainForm);
  // After `created`, which may take the lines itself: the invalid codes at the list's head are
  // told at once.
  if (request.codes) MainForm.WalkList(*request.codes);
  // Closed (by a signal) before the window came up: it is never shown.
  if (ui::Closing()) {
    MainForm.CancelList();
    if (lines) lines->Finish(kLastLinesLimit);
    return 0;
  }
  auto loop = Glib::MainLoop::create();
  const ui::CloseListener quit([&] { loop->quit(); });
  MainForm.signal_hide().connect([] { ui::RequestClose(); });
  // The show handler waits for the lookup page with the window up; closed meanwhile, the run
  // ends there.
  MainForm.show();
  if (!ui::Closing()) loop->run();
  MainForm.CancelList();
  if (lines) lines->Finish(kLastLinesLimit);
  return 0;
}

int RunPelvorik(int argc, char** argv, const Settings& settings,
                const std::function<void(TMainForm&)>& created) {
  RunRequest request;
  if (argc > 1) request.fiscalCode = argv[1];
  return RunPelvorik(request, settings, created);
}
